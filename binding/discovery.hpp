#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/host_runtime.hpp"
#include "binding/incidents.hpp"
#include "binding/log_trace.hpp"
#include "binding/strand.hpp"

namespace drim::com {

// Calls the callout; if it (or the destruction of its moved arguments) throws,
// reports through on_exception and ends the process. An empty callout counts as
// a failing one.
template <typename Callout, typename... Args>
decltype(auto) apply_callout_with_on_exception(const Callout& callout,
                                               const std::function<void()>& on_exception,
                                               Args&&... args) {
  try {
    if (!callout) {
      throw std::bad_function_call();
    }
    return callout(std::forward<Args>(args)...);
  } catch (...) {
    if (!on_exception) {
      throw std::bad_function_call();
    }
    on_exception();
    std::terminate();
  }
}

}  // namespace drim::com

namespace drim::com::cpp_binding {

// One running search. Copies share the subscription and the strand; destroying
// a handle releases its strand reference, then its subscription reference.
struct Find_service_handle {
  std::uint32_t id;
  std::shared_ptr<vesk::com::runtime::Service_finder::Subscription_handle> subscription;
  std::shared_ptr<Strand> strand;
};

namespace proxy {

namespace incidents = drim::com::cpp_binding::log::incidents;

// Service discovery for the service class S, whose full interface name is
// S::interface_name.
template <typename S>
class Proxy_impl {
 public:
  using Handle_type = vesk::com::runtime::Service_handle;
  using Handler = std::function<void(std::vector<Handle_type>)>;

  // Duration above which the host's guard reports a slow found-service handler.
  static constexpr std::uint64_t handler_deadline = 500;

  // Subscribes to the host's finder; every found list is queued on the search's
  // own strand and handed to the handler on a pool thread.
  static Find_service_handle start_find_service(Handler handler,
                                                const vesk::com::runtime::Instance_id& instance,
                                                drim::com::log::Generic_logger& logger) {
    Search_context context{std::move(handler), instance.id, &logger};

    static_thread_pool* pool = nullptr;
    {
      auto factory = runtime::Component_singleton::get_thread_pool_factory();
      pool = factory->get_thread_pool(0);
    }
    auto strand = std::make_shared<Strand>(pool);

    std::shared_ptr<vesk::com::runtime::Service_finder::Subscription_handle> subscription;
    {
      auto finder = runtime::Component_singleton::get_service_finder();
      vesk::com::runtime::Service_finder::Callback callback =
          [strand, context](std::vector<vesk::com::runtime::Service_handle> handles) {
            strand->internal_post([context, found = std::move(handles)]() mutable {
              run_handler(context, std::move(found));
            });
            return true;
          };
      subscription = finder->find_service(std::move(callback), std::string(S::interface_name), instance);
    }
    return make_find_service_handle(std::move(subscription), std::move(strand));
  }

  static Find_service_handle make_find_service_handle(
      std::shared_ptr<vesk::com::runtime::Service_finder::Subscription_handle>&& subscription,
      std::shared_ptr<Strand>&& strand) {
    static std::atomic<std::uint32_t> find_service_handle_id{0};
    return Find_service_handle{find_service_handle_id.fetch_add(1), std::move(subscription),
                               std::move(strand)};
  }

 private:
  struct Search_context {
    Handler handler;
    std::string instance;
    drim::com::log::Generic_logger* logger;
  };

  // The strand task of one found list.
  static void run_handler(const Search_context& context,
                          std::vector<vesk::com::runtime::Service_handle> found) {
    const Service_info info{vesk::com::runtime::Service_id{S::interface_name},
                            vesk::com::runtime::Instance_id{context.instance}};
    const drim::com::log::target::Dlt* target = context.logger->target;
    target->trace(incidents::Find_service_result{info}, found);

    std::vector<Handle_type> handles(found.begin(), found.end());
    Deadline_guard guard(handler_deadline, [target, &info](std::uint64_t time) {
      target->trace(incidents::Find_service_handler_performance{info, time});
    });
    apply_callout_with_on_exception(
        context.handler, [target, &info] { target->trace(incidents::Find_service_handler_exception{info}); },
        std::move(handles));
  }
};

}  // namespace proxy
}  // namespace drim::com::cpp_binding
