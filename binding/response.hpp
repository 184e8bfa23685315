#pragma once

#include <cstdint>
#include <exception>
#include <future>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/errors.hpp"
#include "binding/future.hpp"
#include "binding/incidents.hpp"
#include "binding/log_trace.hpp"
#include "binding/method_traits.hpp"
#include "binding/runtime_types.hpp"
#include "binding/someip.hpp"

// Turning a method's response (return code and payload) into the value or the
// exception of the call's promise, with its incident.
namespace drim::com::cpp_binding::proxy::detail {

namespace incidents = drim::com::cpp_binding::log::incidents;

constexpr std::uint8_t return_ok = 0x00;
constexpr std::uint8_t return_application_error = 0x02;
constexpr std::uint8_t return_not_available = 0xFF;
constexpr std::uint8_t transport_code_unrecognised = 0x8A;

inline bool is_transport_error(std::uint8_t code) noexcept {
  return code == 0x81 || code == 0x82 || code == 0x86;
}

// Copies the payload bytes out of the host's buffer. A null buffer is an empty
// payload; a range that does not lie inside its buffer cannot be decoded.
inline std::vector<std::uint8_t> copy_payload(const vesk::com::runtime::Serialized_payload& payload) {
  if (!payload.buffer || payload.begin == payload.end) {
    return {};
  }
  const std::uint8_t* const first = payload.buffer->data();
  const std::uint8_t* const last = first + payload.buffer->size();
  if (payload.begin == nullptr || payload.end == nullptr || payload.begin < first ||
      payload.end > last || payload.end < payload.begin) {
    throw std::out_of_range("Read beyond the end of the data buffer");
  }
  return std::vector<std::uint8_t>(payload.begin, payload.end);
}

// Stores the exception, unless the promise already holds a result: the host
// answers each call once, so a second result only comes from a faulty host and
// is dropped rather than thrown into the host's thread.
template <typename PromisePtr>
void fail(const PromisePtr& promise, std::exception_ptr error) noexcept {
  try {
    promise->set_exception(std::move(error));
  } catch (const std::future_error&) {
  }
}

// The error of an undecodable answer; when memory is too short even for that,
// the allocation failure itself, so the caller still learns that the call failed.
inline std::exception_ptr undecodable_answer() noexcept {
  try {
    return std::make_exception_ptr(Transport_exception(transport_code_unrecognised));
  } catch (...) {
    return std::current_exception();
  }
}

// Reached from the handlers of failures that may themselves be a lack of
// memory: a record that cannot be built (its copy of the port's identity) is
// dropped like any message that cannot be built.
template <typename M>
struct Decode_failure {
  template <typename PromisePtr>
  static void report(const drim::com::log::Generic_logger* logger, const Service_info& info,
                     std::uint8_t return_code, const PromisePtr& promise, const char* what) noexcept {
    try {
      logger->target->trace(
          incidents::Method_call_deserializer_exception{info, M::method_id, return_code}, what);
    } catch (...) {
    }
    fail(promise, undecodable_answer());
  }
};

// Maps a response with a non-zero return code onto the call's promise.
template <typename M, typename PromisePtr, typename Payload>
void handle_error(const drim::com::log::Generic_logger* logger, const Service_info& info,
                  std::uint8_t return_code, const PromisePtr& promise, const Payload& payload) {
  try {
    const std::vector<std::uint8_t> bytes = copy_payload(payload);
    std::exception_ptr error = M::GetApplicationErrorExceptionPtr(return_code, bytes);
    if (error) {
      logger->target->trace(incidents::Method_call_response_rx{info, M::method_id, return_code},
                            to_string(error));
    } else if (is_transport_error(return_code)) {
      error = std::make_exception_ptr(Transport_exception(return_code));
      logger->target->trace(incidents::Method_call_request_err{info, M::method_id, return_code},
                            to_string(error));
    } else if (return_code == return_not_available) {
      error = std::make_exception_ptr(Service_not_available_exception());
      logger->target->trace(incidents::Method_call_request_err{info, M::method_id, return_code},
                            to_string(error));
    } else {
      error = std::make_exception_ptr(Transport_exception(transport_code_unrecognised));
      logger->target->trace(
          incidents::Method_call_response_invalid_code{info, M::method_id, return_code},
          to_string(error));
    }
    promise->set_exception(std::move(error));
  } catch (const std::exception& failure) {
    Decode_failure<M>::report(logger, info, return_code, promise, failure.what());
  }
}

// The response handler of one call. It holds its own copies of the port's
// identity and logger and of the call's promise, never the proxy or the port:
// the answer may arrive after either is gone.
template <typename M>
class Response_handler {
 public:
  using Output = method_output_t<M>;
  using Promise_ptr = std::shared_ptr<vesk::com::Promise<Output>>;

  Response_handler(const drim::com::log::Generic_logger* logger, Promise_ptr promise, Service_info info)
      : logger_(logger), promise_(std::move(promise)), info_(std::move(info)) {}

  void operator()(std::uint8_t return_code, vesk::com::runtime::Serialized_payload payload) const {
    if (return_code != return_ok) {
      handle_error<M>(logger_, info_, return_code, promise_, payload);
      return;
    }
    if constexpr (std::is_void_v<Output>) {
      // A method without result: the payload is not looked at. A record that
      // cannot be built is dropped; nothing goes back into the host's thread.
      try {
        logger_->target->trace(incidents::Method_call_response_rx{info_, M::method_id, return_ok});
      } catch (...) {
      }
      promise_->set_value();
    } else {
      try {
        Output result = someip::serialization::decode_result<Output>(copy_payload(payload));
        logger_->target->trace(incidents::Method_call_response_rx{info_, M::method_id, return_ok},
                               result);
        promise_->set_value(std::move(result));
      } catch (const std::exception& failure) {
        Decode_failure<M>::report(logger_, info_, return_ok, promise_, failure.what());
      }
    }
  }

 private:
  const drim::com::log::Generic_logger* logger_;
  Promise_ptr promise_;
  Service_info info_;
};

}  // namespace drim::com::cpp_binding::proxy::detail
