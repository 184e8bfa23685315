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

#include "binding/errors.hpp"
#include "binding/incidents.hpp"
#include "binding/log_trace.hpp"
#include "binding/method_traits.hpp"
#include "binding/someip.hpp"
#include "host_interface/future.hpp"
#include "host_interface/runtime_types.hpp"

// Turning a method's response (return code and payload) into the value or the
// exception of the call's promise, with its incident.
namespace drim::com::cpp_binding::proxy::detail {

namespace incidents = drim::com::cpp_binding::log::incidents;

constexpr std::uint8_t return_ok = 0x00;

// Copies the payload bytes out of the host's buffer. A null buffer is an empty
// payload; a range that does not lie inside its buffer cannot be decoded.
std::vector<std::uint8_t> copy_payload(const vesk::com::runtime::Serialized_payload& payload);

// The application error a method's response may carry (the method type's
// GetApplicationErrorExceptionPtr).
using Application_error_factory = std::exception_ptr (*)(std::uint8_t,
                                                         const std::vector<std::uint8_t>&);

// Maps a response with a non-zero return code to the exception for the call's
// promise and logs its incident: the service's application error, a transport
// error, service not available, or an unrecognised code; a payload that
// cannot be decoded becomes a decoding failure. An exception not derived from
// std::exception is not caught.
std::exception_ptr map_error_response(const drim::com::log::Generic_logger* logger,
                                      const Service_info& info, std::uint16_t method_id,
                                      std::uint8_t return_code,
                                      Application_error_factory application_error,
                                      const vesk::com::runtime::Serialized_payload& payload);

// Logs a response whose decoding failed and returns the exception for the
// call's promise (Transport_exception 0x8A).
std::exception_ptr decoding_failure(const drim::com::log::Generic_logger* logger,
                                    const Service_info& info, std::uint16_t method_id,
                                    std::uint8_t return_code, const char* what) noexcept;

// Logs a good response of a method without result.
void log_good_response(const drim::com::log::Generic_logger* logger, const Service_info& info,
                       std::uint16_t method_id) noexcept;

// Stores the exception, unless the promise already holds a result.
template <typename PromisePtr>
void fail(const PromisePtr& promise, std::exception_ptr error) noexcept {
  try {
    promise->set_exception(std::move(error));
  } catch (const std::future_error&) {
  }
}

// Maps a response with a non-zero return code onto the call's promise.
template <typename M, typename PromisePtr, typename Payload>
void handle_error(const drim::com::log::Generic_logger* logger, const Service_info& info,
                  std::uint8_t return_code, const PromisePtr& promise, const Payload& payload) {
  fail(promise, map_error_response(logger, info, M::method_id, return_code,
                                   &M::GetApplicationErrorExceptionPtr, payload));
}

// The response handler of one call. It holds its own copies of the port's
// identity and logger and of the call's promise, never the proxy or the port:
// the answer may arrive after either is gone.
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
  using Promise_ptr = std::shared_ptr<vesk::com::Promise<Output>>;

  Response_handler(const drim::com::log::Generic_logger* logger, Promise_ptr promise,
                   Service_info info)
      : logger_(logger),
        promise_(std::move(promise)),
        info_(std::move(info)),
        answered_(std::make_shared<std::atomic<bool>>(false)) {}

  void operator()(std::uint8_t return_code, vesk::com::runtime::Serialized_payload payload) const {
    if (answered_->exchange(true, std::memory_order_acq_rel)) {
      return;
    }
    if (return_code != return_ok) {
      handle_error<M>(logger_, info_, return_code, promise_, payload);
      return;
    }
    if constexpr (std::is_void_v<Output>) {
      // A method without result: the payload is not looked at.
      log_good_response(logger_, info_, M::method_id);
      promise_->set_value();
    } else {
      try {
        auto result = someip::serialization::decode_result<Output>(copy_payload(payload));
        logger_->target->trace(incidents::Method_call_response_rx{info_, M::method_id, return_ok},
                               result);
        promise_->set_value(std::move(result));
      } catch (const std::exception& failure) {
        fail(promise_, decoding_failure(logger_, info_, M::method_id, return_ok, failure.what()));
      }
    }
  }

 private:
  const drim::com::log::Generic_logger* logger_;
  Promise_ptr promise_;
  Service_info info_;
  std::shared_ptr<std::atomic<bool>> answered_;
};

}  // namespace drim::com::cpp_binding::proxy::detail
