#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host_interface/future.hpp"
#include "host_interface/host_import.hpp"
#include "host_interface/log_target.hpp"
#include "host_interface/runtime_types.hpp"
#include "host_interface/strand.hpp"
#include "host_interface/thread_pool.hpp"

// What the plug-in imports by name from the host's communication runtime.

namespace ara::com {

// The binding's logger; valid as long as any search started with it runs.
DIAG_HOST_API drim::com::log::Generic_logger& logger();

}  // namespace ara::com

namespace vesk::com::runtime {

class DIAG_HOST_API Service_finder {
 public:
  // The host's record of one search; the library only holds and releases it.
  class Subscription_handle;
  using Callback = std::function<bool(std::vector<Service_handle>)>;

  Service_finder() = default;
  Service_finder(const Service_finder&) = delete;
  Service_finder& operator=(const Service_finder&) = delete;
  virtual ~Service_finder();

  // Host operation: how many searches are still subscribed. The library never
  // calls it; it only holds the slot before find_service.
  virtual std::size_t live_subscriptions() const = 0;

  // Subscribes to the instances of `service` named `instance`. The host keeps
  // its own copy of the callback and calls it on any of its threads with every
  // list of found handles.
  virtual std::shared_ptr<Subscription_handle> find_service(Callback callback, std::string service,
                                                            const Instance_id& instance) = 0;
};

}  // namespace vesk::com::runtime

namespace drim::com::runtime {

class DIAG_HOST_API Thread_pool_factory {
 public:
  Thread_pool_factory() = default;
  Thread_pool_factory(const Thread_pool_factory&) = delete;
  Thread_pool_factory& operator=(const Thread_pool_factory&) = delete;
  virtual ~Thread_pool_factory();
  virtual static_thread_pool* get_thread_pool(int index) = 0;
};

class DIAG_HOST_API Component_singleton {
 public:
  static std::shared_ptr<Thread_pool_factory> get_thread_pool_factory();
  static std::shared_ptr<vesk::com::runtime::Service_finder> get_service_finder();
};

}  // namespace drim::com::runtime

namespace drim::com {

// Watches the duration of a found-service handler: calls on_deadline with the
// measured value when the handler overran the threshold; never after the
// destructor has returned.
class DIAG_HOST_API Deadline_guard {
 public:
  Deadline_guard(const std::uint64_t& threshold, std::function<void(std::uint64_t)> on_deadline);
  Deadline_guard(const Deadline_guard&) = delete;
  Deadline_guard& operator=(const Deadline_guard&) = delete;
  ~Deadline_guard();

 private:
  std::uint64_t threshold_;
  std::function<void(std::uint64_t)> on_deadline_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace drim::com

namespace drim::com::cpp_binding {

// The identity and logger of a port; the base of the host's remote port.
class DIAG_HOST_API Port_link : vesk::com::Interface {
 public:
  Port_link(Service_info info, drim::com::log::Generic_logger* port_logger)
      : service_info(std::move(info)), logger(port_logger) {}
  ~Port_link() override = default;

  Service_info service_info;
  drim::com::log::Generic_logger* logger;
};

// A growable byte vector for a request payload; always called with 0.
// The parameter is the host's own `unsigned long`: it is part of the imported name.
DIAG_HOST_API std::shared_ptr<std::vector<std::uint8_t>> get_shared_payload(
    unsigned long size_hint);

namespace proxy {

// The host's state of a port; availability 2 means the service can be called.
struct DIAG_HOST_API Port_state {
  static constexpr std::uint8_t available = 2;
  std::atomic<std::uint8_t> availability{0};
};

// The host's remote port of one found service instance.
class DIAG_HOST_API Rport : public Port_link {
 public:
  using Response_handler =
      std::function<void(std::uint8_t, vesk::com::runtime::Serialized_payload)>;
  using Call_future = vesk::com::Future<std::shared_ptr<vesk::com::runtime::Method_call>>;

  // Fills in service_info, logger and port_state; may throw.
  Rport(const vesk::com::runtime::Service_handle& handle,
        const connector::Service_interface_description& description);
  ~Rport() override;

  // Sends one request. The host calls the handler exactly once with the return
  // code and the response payload, possibly before this returns. The request
  // and the handler are the caller's own objects; the host may take the
  // handler over, and the caller uses neither once this returns.
  virtual Call_future call_method(std::uint16_t method_id,
                                  vesk::com::runtime::Serialized_payload& request,
                                  Response_handler& handler);

  std::shared_ptr<Port_state> port_state;
};

}  // namespace proxy
}  // namespace drim::com::cpp_binding
