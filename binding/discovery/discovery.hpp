#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host_interface/host_runtime.hpp"
#include "host_interface/strand.hpp"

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

using Found_handler = std::function<void(std::vector<vesk::com::runtime::Service_handle>)>;

namespace detail {

// Duration above which the host's guard reports a slow found-service handler.
inline constexpr std::uint64_t find_service_handler_deadline = 500;

struct Started_search {
  std::shared_ptr<vesk::com::runtime::Service_finder::Subscription_handle> subscription;
  std::shared_ptr<Strand> strand;
};

// Subscribes to the host's finder for the service named `interface_name`; every
// found list is queued on the search's own strand and handed to the handler on
// a pool thread, logged and watched by the host's deadline guard.
Started_search start_search(Found_handler handler, const vesk::com::runtime::Instance_id& instance,
                            drim::com::log::Generic_logger& logger, const char* interface_name);

}  // namespace detail

// Service discovery for the service class S, whose full interface name is
// S::interface_name.
template <typename S>
class Proxy_impl {
 public:
  using Handle_type = vesk::com::runtime::Service_handle;
  using Handler = Found_handler;

  static constexpr std::uint64_t handler_deadline = detail::find_service_handler_deadline;

  static Find_service_handle start_find_service(Handler handler,
                                                const vesk::com::runtime::Instance_id& instance,
                                                drim::com::log::Generic_logger& logger) {
    detail::Started_search search =
        detail::start_search(std::move(handler), instance, logger, S::interface_name);
    return make_find_service_handle(std::move(search.subscription), std::move(search.strand));
  }

  // The searches of one service are numbered 0, 1, 2, ...
  static Find_service_handle make_find_service_handle(
      std::shared_ptr<vesk::com::runtime::Service_finder::Subscription_handle>&& subscription,
      std::shared_ptr<Strand>&& strand) {
    static std::atomic<std::uint32_t> find_service_handle_id{0};
    return Find_service_handle{find_service_handle_id.fetch_add(1), std::move(subscription),
                               std::move(strand)};
  }
};

}  // namespace proxy
}  // namespace drim::com::cpp_binding
