#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <utility>
#include <vector>

#include "binding/log/incidents.hpp"
#include "binding/log/log_trace.hpp"
#include "binding/method/errors.hpp"
#include "binding/method/method_traits.hpp"
#include "binding/method/response.hpp"
#include "binding/someip/someip.hpp"
#include "host_interface/future.hpp"
#include "host_interface/host_runtime.hpp"

namespace drim::com::cpp_binding::proxy {

namespace incidents = drim::com::cpp_binding::log::incidents;

namespace detail {

// Throws Service_not_available_exception unless the port can be called.
void require_available(const Rport& port);

// A request payload holding the meta-information map; the arguments follow.
std::shared_ptr<std::vector<std::uint8_t>> request_payload(const Meta_info& meta_info);

// Sends the payload with the port's call_method; returns the host's call future.
Rport::Call_future send_request(Rport& port, std::uint16_t method_id,
                                std::shared_ptr<std::vector<std::uint8_t>> buffer,
                                Rport::Response_handler handler);

// Logs the request of one call with its meta-information and arguments.
template <typename M, typename... Args>
void log_request(const Port_identity& identity, const Meta_info& meta_info, const Args&... args) {
  drim::com::log::trace_when_enabled<incidents::Method_call_request_tx>(
      *identity.logger->target, [&](const auto& trace) {
        trace({identity.service_info, M::method_id}, meta_info, args...);
      });
}

}  // namespace detail

// The base of every method implementation: the port of the proxy that owns it,
// and the port's identity and logger, which every call's handler shares rather
// than copies.
class Method_impl_base {
 public:
  explicit Method_impl_base(Rport* owner_port)
      : port(owner_port),
        identity(std::make_shared<const detail::Port_identity>(
            detail::Port_identity{owner_port->service_info, owner_port->logger})) {}
  Method_impl_base(const Method_impl_base&) = delete;
  Method_impl_base& operator=(const Method_impl_base&) = delete;
  virtual ~Method_impl_base() = default;

  // Installs the cleanup of one call into the State its promise shares with
  // the caller's future; the callback it replaces is destroyed while the
  // State's lock is held. The cleanup holds the host's call future, the
  // incident and the port's logger, never the call's promise, so a handler the
  // host drops unused still breaks it; when the caller drops its future while
  // the call is still outstanding it logs the incident.
  template <typename PromisePtr>
  void add_cleanup(const PromisePtr& promise, Rport::Call_future call_future,
                   incidents::Method_call_request_cancelled&& incident) const {
    replace_cleanup(promise->shared_state(), std::move(call_future), std::move(incident));
  }

  Rport* port;
  std::shared_ptr<const detail::Port_identity> identity;

 private:
  void replace_cleanup(const std::shared_ptr<vesk::com::future_detail::State>& state,
                       Rport::Call_future call_future,
                       incidents::Method_call_request_cancelled&& incident) const;
};

template <typename M, bool Unused, typename Signature>
class Method_impl;

// The call path of one service method: availability test, request log,
// promise and future, SOME/IP request payload, the host's call_method with a
// response handler, and the cleanup of an abandoned call.
template <typename M, bool Unused, typename R, typename... Args>
class Method_impl<M, Unused, vesk::com::Future<R>(const Meta_info&, const Args&...)>
    : Method_impl_base {
 public:
  using Method_impl_base::Method_impl_base;

  vesk::com::Future<R> operator()(const Meta_info& meta_info, const Args&... args) const {
    detail::require_available(*port);
    detail::log_request<M>(*identity, meta_info, args...);

    auto call = std::make_shared<detail::Pending_call<M>>(identity);
    const std::shared_ptr<vesk::com::Promise<R>> promise(call, &call->promise);
    vesk::com::Future<R> future = promise->get_future();

    std::shared_ptr<std::vector<std::uint8_t>> buffer = detail::request_payload(meta_info);
    if constexpr (sizeof...(Args) > 0) {
      someip::serialization::Serializer serializer(*buffer);
      someip::serialization::Member_encoder encoder(
          serializer, someip::serialization::service_serialization_properties);
      (members::for_each_leaf(encoder, args), ...);
    }
    Rport::Call_future pending = detail::send_request(*port, M::method_id, std::move(buffer),
                                                      detail::Response_handler<M>(call));
    add_cleanup(promise, std::move(pending),
                incidents::Method_call_request_cancelled{identity->service_info, M::method_id});
    return future;
  }
};

}  // namespace drim::com::cpp_binding::proxy

namespace ara::com::internal::proxy {

// Owns the remote port of the found service instance the proxy was built for.
template <typename Service>
class Proxy {
 public:
  using Rport = drim::com::cpp_binding::proxy::Rport;

  // Builds the port from the found handle and logs the new proxy.
  Proxy(const vesk::com::runtime::Service_handle& handle,
        drim::com::connector::Service_interface_description description)
      : port(std::make_unique<Rport>(vesk::com::runtime::Service_handle(handle), description)) {
    const drim::com::cpp_binding::Service_info& info = port->service_info;
    drim::com::log::trace_when_enabled<
        drim::com::cpp_binding::log::incidents::Service_proxy_constructed>(
        *port->logger->target, [&info](const auto& trace) {
          trace({info, 1, 1});
        });
  }
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;
  virtual ~Proxy() = default;

  std::unique_ptr<Rport> port;
};

// A proxy member: calling it calls its method implementation.
template <typename M, typename Signature = drim::com::cpp_binding::method_signature_t<M>>
class Method {
 public:
  using Impl = drim::com::cpp_binding::proxy::Method_impl<M, false, Signature>;

  explicit Method(drim::com::cpp_binding::proxy::Rport* port)
      : impl(std::make_unique<Impl>(port)) {}
  Method(const Method&) = delete;
  Method& operator=(const Method&) = delete;
  virtual ~Method() = default;

  template <typename... Args>
  auto operator()(const Args&... args) const {
    return (*impl)(args...);
  }

  std::unique_ptr<Impl> impl;
};

}  // namespace ara::com::internal::proxy
