#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/discovery.hpp"
#include "binding/incidents.hpp"
#include "binding/log_trace.hpp"
#include "host_interface/host_runtime.hpp"
#include "host_interface/runtime_types.hpp"

namespace drim::dm::foundation::extension {

// The second base of every generated extension: the proxy of the service found
// last and the handle of the running search, with the hand-over between the
// found-service handler (on a pool thread) and the request operations (on host
// request threads). P is the service's proxy class; P::Service its service class.
template <typename P>
class Extension_service_callback {
 public:
  using Service = typename P::Service;
  using Handle_type = typename drim::com::cpp_binding::proxy::Proxy_impl<Service>::Handle_type;

  Extension_service_callback() = default;
  Extension_service_callback(const Extension_service_callback&) = delete;
  Extension_service_callback& operator=(const Extension_service_callback&) = delete;

  // The derived extension has stopped the search by now; what is left is
  // released in this order: the search handle, then the proxy.
  ~Extension_service_callback() {
    find_service_handle.reset();
    proxy.reset();
  }

  // Starts a new search for the instance; a previous search is stopped (its
  // handler finished and no further one queued) before its handle is released.
  // Only a failed copy of the instance text leaves this operation.
  void start_find_service(const std::string& instance) {
    namespace binding = drim::com::cpp_binding;
    const vesk::com::runtime::Instance_id instance_id{instance};
    std::optional<binding::Find_service_handle> started;
    try {
      std::function<void(std::vector<Handle_type>)> handler = [this](std::vector<Handle_type> handles) {
        on_found_service(std::move(handles));
      };
      started = binding::proxy::Proxy_impl<Service>::start_find_service(std::move(handler), instance_id,
                                                                        ara::com::logger());
      ara::com::logger().target->trace(
          ara::com::log::incidents::Find_service_start{service_id_literal(), instance_id},
          std::to_string(started->id));
      auto copy = std::make_unique<binding::Find_service_handle>(*started);
      std::unique_ptr<binding::Find_service_handle> previous;
      {
        std::lock_guard<std::mutex> lock(search_mutex);
        previous = std::exchange(find_service_handle, std::move(copy));
      }
      started.reset();
      if (previous) {
        previous->strand->stop_and_wait();
      }
    } catch (...) {
      // The host accepted a search that is now dropped: stop its strand first,
      // so that no handler of it can run on this extension later.
      if (started) {
        stop_quietly(*started->strand);
      }
    }
  }

  // Stops handling found services; the handle and the proxy stay.
  void stop_find_service() noexcept {
    try {
      std::optional<drim::com::cpp_binding::Find_service_handle> current;
      {
        std::lock_guard<std::mutex> lock(search_mutex);
        if (!find_service_handle) {
          return;
        }
        current = *find_service_handle;
      }
      ara::com::logger().target->trace(
          ara::com::log::incidents::Find_service_stop{service_id_literal()}, std::to_string(current->id));
      current->strand->stop_and_wait();
    } catch (...) {
    }
  }

 protected:
  // Stops the running search and waits for its handler, as stop_find_service
  // does, without logging. For the destructor of the derived extension.
  void stop_search() noexcept {
    std::shared_ptr<drim::com::Strand> strand;
    {
      std::lock_guard<std::mutex> lock(search_mutex);
      if (find_service_handle) {
        strand = find_service_handle->strand;
      }
    }
    if (strand) {
      stop_quietly(*strand);
    }
  }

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
  std::unique_ptr<drim::com::cpp_binding::Find_service_handle> find_service_handle;

 private:
  static vesk::com::runtime::Service_id_literal service_id_literal() noexcept {
    return vesk::com::runtime::make_service_id_literal(Service::interface_name);
  }

  static void stop_quietly(drim::com::Strand& strand) noexcept {
    try {
      strand.stop_and_wait();
    } catch (...) {
    }
  }

  // The found-service handler, run by the search's strand on a pool thread.
  void on_found_service(std::vector<Handle_type> handles) noexcept {
    std::unique_ptr<P> previous;
    {
      std::lock_guard<std::mutex> lock(proxy_mutex);
      previous = std::move(proxy);
    }
    previous.reset();
    if (handles.empty()) {
      return;
    }
    try {
      auto fresh = std::make_unique<P>(handles.front());
      std::lock_guard<std::mutex> lock(proxy_mutex);
      previous = std::exchange(proxy, std::move(fresh));
    } catch (...) {
      // The port could not be built: no proxy until the next found list.
    }
    previous.reset();
  }

  std::mutex proxy_mutex;
  std::mutex search_mutex;
};

}  // namespace drim::dm::foundation::extension
