#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/discovery/discovery.hpp"
#include "binding/log/incidents.hpp"
#include "binding/log/log_trace.hpp"
#include "foundation/search_bookkeeping.hpp"
#include "host_interface/host_runtime.hpp"
#include "host_interface/runtime_types.hpp"

namespace drim::dm::foundation::extension {

// The second base of every generated extension: the proxy of the service found
// last and the handle of the running search, with the hand-over between the
// found-service handler (on a pool thread) and the request operations (on host
// request threads). P is the service's proxy class; P::Service its service
// class. What does not depend on the service is Search_bookkeeping's.
template <typename P>
class Extension_service_callback : public Search_bookkeeping {
 public:
  using Service = typename P::Service;
  using Handle_type = typename drim::com::cpp_binding::proxy::Proxy_impl<Service>::Handle_type;

  Extension_service_callback() = default;
  Extension_service_callback(const Extension_service_callback&) = delete;
  Extension_service_callback& operator=(const Extension_service_callback&) = delete;

  // The derived extension has stopped the search by now; what is left is
  // released in this order: the search handle, then the proxy.
  ~Extension_service_callback() {
    release_search();
    proxy.reset();
  }

  // Starts a new search for the instance (Search_bookkeeping::start_search):
  // from then on only its handler replaces the proxy, while a handler of the
  // previous search still running or queued leaves it alone.
  void start_find_service(const std::string& instance) {
    start_search(instance, vesk::com::runtime::make_service_id_literal(Service::interface_name),
                 &drim::com::cpp_binding::proxy::Proxy_impl<Service>::start_find_service, &found,
                 this);
  }

  // Stops handling found services; the handle and the proxy stay.
  void stop_find_service() noexcept {
    stop_search_logged(vesk::com::runtime::make_service_id_literal(Service::interface_name));
  }

 protected:
  // Calls `call` on the current proxy while the hand-over is locked, so the
  // handler cannot replace or destroy the proxy during the call; the call only
  // sends and returns a future. Empty when there is no proxy.
  template <typename Call>
  auto with_proxy(Call&& call) -> std::optional<decltype(call(std::declval<P&>()))> {
    std::lock_guard<std::mutex> lock(proxy_mutex);
    if (!proxy) {
      return std::nullopt;
    }
    return call(*proxy);
  }

  std::unique_ptr<P> proxy;

 private:
  static void found(void* owner, std::uint64_t search, Handles handles) noexcept {
    static_cast<Extension_service_callback*>(owner)->on_found_service(search, std::move(handles));
  }

  // The found-service handler of search number `search`, run by the search's
  // strand on a pool thread. A handler of a search that is no longer the
  // current one changes nothing; the test is made again when the new proxy is
  // stored, as a newer search may have begun while it was built.
  void on_found_service(std::uint64_t search, std::vector<Handle_type> handles) noexcept {
    std::unique_ptr<P> previous;
    {
      std::lock_guard<std::mutex> lock(proxy_mutex);
      if (!is_current(search)) {
        return;
      }
      previous = std::move(proxy);
    }
    previous.reset();
    if (handles.empty()) {
      return;
    }
    try {
      auto fresh = std::make_unique<P>(handles.front());
      std::lock_guard<std::mutex> lock(proxy_mutex);
      // Whichever proxy is left over is destroyed below, outside the lock.
      if (is_current(search)) {
        previous = std::exchange(proxy, std::move(fresh));
      } else {
        previous = std::move(fresh);
      }
    } catch (...) {
      // The port could not be built: no proxy until the next found list.
    }
    previous.reset();
  }
};

}  // namespace drim::dm::foundation::extension
