#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/log/incidents.hpp"
#include "binding/log/log_trace.hpp"
#include "binding/method/errors.hpp"
#include "binding/method/method_traits.hpp"
#include "binding/method/return_codes.hpp"
#include "binding/someip/someip.hpp"
#include "host_interface/future.hpp"
#include "host_interface/runtime_types.hpp"

namespace drim::com::cpp_binding::proxy {

// Decodes a method's result from a response payload: the members of Output in
// declaration order from the deserializer's position, each by the rule of its
// kind. A failing read throws at once and later members are not read; bytes
// after the last member are not looked at. The flag is false in every use.
template <typename Output, bool Unused>
struct Method_output_deserialization_dispatcher {
  static void deserialize(someip::serialization::Deserializer& deserializer, Output& output) {
    someip::serialization::Member_decoder decoder(
        deserializer, someip::serialization::service_serialization_properties);
    members::visit_leaves(output, decoder);
  }
};

}  // namespace drim::com::cpp_binding::proxy

// Turning a method's response (return code and payload) into the value or the
// exception of the call's promise, with its incident.
namespace drim::com::cpp_binding::proxy::detail {

namespace incidents = drim::com::cpp_binding::log::incidents;

// The identity and logger of one port, as every call on it logs them. Each
// method implementation holds one; the handler of a call shares it, as the
// answer may arrive after the proxy and its port are gone.
struct Port_identity {
  Service_info service_info;
  const drim::com::log::Generic_logger* logger;
};

// Copies the payload bytes out of the host's buffer. A null buffer is an empty
// payload; a range that does not lie inside its buffer cannot be decoded.
std::vector<std::uint8_t> copy_payload(const vesk::com::runtime::Serialized_payload& payload);

// The payload bytes to decode: the host's buffer itself when the range is the
// whole of it, else copy_payload's bytes, which are kept in `copy`.
const std::vector<std::uint8_t>& payload_bytes(
    const vesk::com::runtime::Serialized_payload& payload, std::vector<std::uint8_t>& copy);

// The application error a method's response may carry (the method type's
// GetApplicationErrorExceptionPtr).
using Application_error_factory = std::exception_ptr (*)(std::uint8_t,
                                                         const std::vector<std::uint8_t>&);

// The exception for the promise of a call answered with a non-zero return code,
// with its incident logged: the service's application error, a transport
// error, service not available, or an unrecognised code; a payload that
// cannot be decoded becomes a decoding failure. An exception not derived from
// std::exception is not caught.
std::exception_ptr error_response(const drim::com::log::Generic_logger* logger,
                                  const Service_info& service_info, std::uint16_t method_id,
                                  std::uint8_t return_code,
                                  Application_error_factory application_error,
                                  const vesk::com::runtime::Serialized_payload& payload);

// Logs a response whose decoding failed and returns the exception for the
// call's promise (Transport_exception 0x8A).
std::exception_ptr decoding_failure(const drim::com::log::Generic_logger* logger,
                                    const Service_info& service_info, std::uint16_t method_id,
                                    std::uint8_t return_code, const char* what) noexcept;

// Logs a good response of a method without result.
void log_good_response(const drim::com::log::Generic_logger* logger,
                       const Service_info& service_info, std::uint16_t method_id) noexcept;

// Stores the exception, unless the promise already holds a result.
template <typename Promise>
void set_exception_once(Promise& promise, std::exception_ptr error) noexcept {
  try {
    promise.set_exception(std::move(error));
  } catch (const std::future_error&) {
  }
}

// The answer of method M with a non-zero return code: maps it to its
// exception, logs its incident through `logger` and stores the exception in
// the promise.
template <typename M, typename PromisePtr, typename Serialized_payload>
void handle_error(const drim::com::log::Generic_logger* logger, const Service_info& service_info,
                  std::uint8_t return_code, const PromisePtr& promise,
                  const Serialized_payload& payload) {
  set_exception_once(*promise, error_response(logger, service_info, M::method_id, return_code,
                                              &M::GetApplicationErrorExceptionPtr, payload));
}

// One call while it waits for its answer: its promise, the mark of its first
// answer and the port's identity. Every copy of the call's response handler
// shares it, and nothing else does.
template <typename M>
struct Pending_call {
  explicit Pending_call(std::shared_ptr<const Port_identity> port_identity)
      : identity(std::move(port_identity)) {}

  vesk::com::Promise<method_output_t<M>> promise;
  std::atomic<bool> answered{false};
  std::shared_ptr<const Port_identity> identity;
};

// The response handler of one call. It holds the call's promise and its own
// share of the port's identity and logger, never the proxy or the port: the
// answer may arrive after either is gone.
//
// The host answers each call once. A second answer only comes from a faulty
// host: it is dropped before anything is decoded, logged or stored, so it
// changes nothing and throws nothing into the host's thread. Every copy of the
// handler shares one mark of the first answer, taken atomically, so this holds
// for two answers through different copies and from different threads too.
template <typename M>
class Response_handler {
 public:
  using Output = method_output_t<M>;

  explicit Response_handler(std::shared_ptr<Pending_call<M>> call) noexcept
      : call_(std::move(call)) {}

  void operator()(std::uint8_t return_code, vesk::com::runtime::Serialized_payload payload) const {
    if (call_->answered.exchange(true, std::memory_order_acq_rel)) {
      return;
    }
    const Port_identity& identity = *call_->identity;
    auto& promise = call_->promise;
    if (return_code != return_codes::ok) {
      handle_error<M>(identity.logger, identity.service_info, return_code,
                      std::shared_ptr<vesk::com::Promise<Output>>(call_, &promise), payload);
      return;
    }
    if constexpr (std::is_void_v<Output>) {
      // A method without result: the payload is not looked at.
      log_good_response(identity.logger, identity.service_info, M::method_id);
      promise.set_value();
    } else {
      try {
        std::vector<std::uint8_t> copy;
        someip::serialization::Deserializer deserializer(payload_bytes(payload, copy));
        Output result{};
        Method_output_deserialization_dispatcher<Output, false>::deserialize(deserializer, result);
        drim::com::log::trace_when_enabled<incidents::Method_call_response_rx>(
            *identity.logger->target, [&](const auto& trace) {
              trace({identity.service_info, M::method_id, return_codes::ok}, result);
            });
        promise.set_value(std::move(result));
      } catch (const std::exception& failure) {
        set_exception_once(promise,
                           decoding_failure(identity.logger, identity.service_info, M::method_id,
                                            return_codes::ok, failure.what()));
      }
    }
  }

 private:
  std::shared_ptr<Pending_call<M>> call_;
};

}  // namespace drim::com::cpp_binding::proxy::detail
