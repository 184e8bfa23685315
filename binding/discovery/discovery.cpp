/*
 * Starts a service search for one interface and instance. The search gets a strand built over
 * thread pool 0 and a subscription with the host's service finder. Each found list the finder
 * reports is posted to that strand as a task carrying its own copy of the search context. On the
 * strand, the task traces the result, then calls the user's handler under a deadline guard and an
 * exception guard.
 */
#include "binding/discovery/discovery.hpp"

#include "binding/log/incidents.hpp"
#include "binding/log/log_trace.hpp"

namespace drim::com::cpp_binding::proxy::detail {

namespace {

namespace incidents = drim::com::cpp_binding::log::incidents;

// Held by value in the finder callback and in every posted task. Only the interface name's pointer
// is kept, so the caller's text must stay valid for as long as found lists can arrive.
struct Search_context {
  Found_handler handler;
  std::string instance;
  drim::com::log::Generic_logger* logger;
  const char* interface_name;
};

// The search's identity as its records name it: the full interface name and
// the instance searched.
Service_info identity_of(const Search_context& context) {
  return Service_info{vesk::com::runtime::Service_id{context.interface_name},
                      vesk::com::runtime::Instance_id{context.instance}};
}

// The strand task of one found list.
void run_handler(const Search_context& context,
                 std::vector<vesk::com::runtime::Service_handle> found) {
  const drim::com::log::target::Dlt* target = context.logger->target;
  drim::com::log::trace_when_enabled<incidents::Find_service_result>(
      *target, [&](const auto& trace) { trace({identity_of(context)}, found); });

  // The handler gets its own copy, moved into the call below.
  std::vector<vesk::com::runtime::Service_handle> handles(found.begin(), found.end());
  // The records copy the search's identity; one that cannot be allocated is
  // dropped like any message that cannot be built.
  Deadline_guard guard(find_service_handler_deadline, [target, &context](std::uint64_t time) {
    try {
      drim::com::log::trace_when_enabled<incidents::Find_service_handler_performance>(
          *target, [&](const auto& trace) {
            trace({identity_of(context), time});
          });
    } catch (...) {
    }
  });
  apply_callout_with_on_exception(
      context.handler,
      [target, &context] {
        // A record that cannot be built is dropped, as in the guard above, so the exception
        // handler does not throw itself.
        try {
          drim::com::log::trace_when_enabled<incidents::Find_service_handler_exception>(
              *target, [&](const auto& trace) { trace({identity_of(context)}); });
        } catch (...) {
        }
      },
      std::move(handles));
}

}  // namespace

Started_search start_search(Found_handler handler, const vesk::com::runtime::Instance_id& instance,
                            drim::com::log::Generic_logger& logger, const char* interface_name) {
  Search_context context{std::move(handler), instance.id, &logger, interface_name};

  static_thread_pool* pool = nullptr;
  {
    // The factory is released at the end of this block; only the pool pointer is kept.
    auto factory = runtime::Component_singleton::get_thread_pool_factory();
    pool = factory->get_thread_pool(0);
  }
  // The strand exists before subscribing, so the callback can capture it. The subscription stays
  // null until find_service returns.
  Started_search search{nullptr, std::make_shared<Strand>(pool)};
  {
    auto finder = runtime::Component_singleton::get_service_finder();
    vesk::com::runtime::Service_finder::Callback callback =
        [strand = search.strand, context](std::vector<vesk::com::runtime::Service_handle> handles) {
          strand->internal_post([context, found = std::move(handles)]() mutable {
            run_handler(context, std::move(found));
          });
          return true;
        };
    search.subscription =
        finder->find_service(std::move(callback), std::string(interface_name), instance);
  }
  return search;
}

}  // namespace drim::com::cpp_binding::proxy::detail
