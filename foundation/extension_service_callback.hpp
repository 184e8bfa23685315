#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "binding/discovery.hpp"
#include "binding/host_runtime.hpp"
#include "binding/incidents.hpp"
#include "binding/log_trace.hpp"
#include "binding/runtime_types.hpp"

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
  // The new search is the current one from before the host starts it (the host
  // may report a list at once): from then on only its handler replaces the
  // proxy, while a handler of the previous search still running or queued
  // leaves it alone. Only a failed copy of the instance text leaves this
  // operation.
  void start_find_service(const std::string& instance) {
    namespace binding = drim::com::cpp_binding;
    const vesk::com::runtime::Instance_id instance_id{instance};
    std::optional<binding::Find_service_handle> started;
    Search_numbers numbers;
    bool installed = false;
    try {
      numbers = begin_search();
      std::function<void(std::vector<Handle_type>)> handler =
          [this, search = numbers.begun](std::vector<Handle_type> handles) {
            on_found_service(search, std::move(handles));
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
      installed = true;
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
      // The search that goes on is the current one again.
      if (!installed) {
        resume_search(numbers);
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

  // The number of the search that was current and of the one just begun.
  struct Search_numbers {
    std::uint64_t going_on{0};
    std::uint64_t begun{0};
  };

  // Makes a new search the current one.
  Search_numbers begin_search() {
    std::lock_guard<std::mutex> lock(proxy_mutex);
    Search_numbers numbers{current_search, ++searches_begun};
    current_search = numbers.begun;
    return numbers;
  }

  // The search just begun was dropped: the one that was current before is again.
  void resume_search(const Search_numbers& numbers) noexcept {
    try {
      std::lock_guard<std::mutex> lock(proxy_mutex);
      if (current_search == numbers.begun) {
        current_search = numbers.going_on;
      }
    } catch (...) {
    }
  }

  // The found-service handler of search number `search`, run by the search's
  // strand on a pool thread. A handler of a search that is no longer the
  // current one changes nothing; the test is made again when the new proxy is
  // stored, as a newer search may have begun while it was built.
  void on_found_service(std::uint64_t search, std::vector<Handle_type> handles) noexcept {
    std::unique_ptr<P> previous;
    {
      std::lock_guard<std::mutex> lock(proxy_mutex);
      if (search != current_search) {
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
      if (search == current_search) {
        previous = std::exchange(proxy, std::move(fresh));
      } else {
        previous = std::move(fresh);
      }
    } catch (...) {
      // The port could not be built: no proxy until the next found list.
    }
    previous.reset();
  }

  std::mutex proxy_mutex;
  std::mutex search_mutex;
  // Guarded by proxy_mutex; changed only by start_find_service. Searches are
  // numbered from 1; 0 is the current search of an extension that has none.
  std::uint64_t searches_begun{0};
  std::uint64_t current_search{0};
};

}  // namespace drim::dm::foundation::extension
