/*
 * Maps a method response's return code and payload to the exception for the call's promise and
 * logs the matching incident. payload_bytes gives decoders the host's buffer directly when the
 * range covers all of it, and otherwise a checked copy from copy_payload. error_response asks the
 * method's application-error factory first and then falls back to built-in mappings; any
 * std::exception along the way becomes decoding_failure's Transport_exception. The noexcept
 * functions swallow logging failures so that nothing is thrown back into the host's thread.
 */
#include "binding/method/response.hpp"

namespace drim::com::cpp_binding::proxy::detail {

using return_codes::transport_code_unrecognised;

std::vector<std::uint8_t> copy_payload(const vesk::com::runtime::Serialized_payload& payload) {
  // The empty test comes before any pointer check, so begin == end returns an empty vector even
  // when both pointers are null or lie outside the buffer.
  if (!payload.buffer || payload.begin == payload.end) {
    return {};
  }
  const std::uint8_t* const first = payload.buffer->data();
  const std::uint8_t* const last = first + payload.buffer->size();
  // For an 8-byte buffer at p, begin p+2 with end p+10 fails end > last and throws, while begin
  // p+2 with end p+6 copies 4 bytes.
  if (payload.begin == nullptr || payload.end == nullptr || payload.begin < first ||
      payload.end > last || payload.end < payload.begin) {
    throw std::out_of_range(someip::serialization::messages::read_beyond_end);
  }
  return std::vector<std::uint8_t>(payload.begin, payload.end);
}

const std::vector<std::uint8_t>& payload_bytes(
    const vesk::com::runtime::Serialized_payload& payload, std::vector<std::uint8_t>& copy) {
  const std::vector<std::uint8_t>* buffer = payload.buffer.get();
  // An empty host buffer is never returned here; it falls through to copy_payload, which yields an
  // empty copy.
  if (buffer != nullptr && !buffer->empty() && payload.begin == buffer->data() &&
      payload.end == buffer->data() + buffer->size()) {
    return *buffer;
  }
  // The result lives in the caller's vector, so the returned reference is valid only as long as
  // that vector lives.
  copy = copy_payload(payload);
  return copy;
}

std::exception_ptr decoding_failure(const drim::com::log::Generic_logger* logger,
                                    const Service_info& service_info, std::uint16_t method_id,
                                    std::uint8_t return_code, const char* what) noexcept {
  // The record holds a copy of the port's identity; when even that cannot be
  // allocated the record is dropped like any message that cannot be built.
  try {
    drim::com::log::trace_when_enabled<incidents::Method_call_deserializer_exception>(
        *logger->target, [&](const auto& trace) {
          trace({service_info, method_id, return_code}, what);
        });
  } catch (...) {
  }
  // When memory is too short even for the transport error, the allocation
  // failure itself tells the caller that the call failed.
  try {
    return std::make_exception_ptr(Transport_exception(transport_code_unrecognised));
  } catch (...) {
    return std::current_exception();
  }
}

void log_good_response(const drim::com::log::Generic_logger* logger,
                       const Service_info& service_info, std::uint16_t method_id) noexcept {
  try {
    drim::com::log::trace_when_enabled<incidents::Method_call_response_rx>(
        *logger->target, [&](const auto& trace) {
          trace({service_info, method_id, return_codes::ok});
        });
  } catch (...) {
    // A record that cannot be built is dropped; nothing goes back into the host's thread.
  }
}

namespace {

// Logs the incident of a mapped error with the error's text as its datum.
template <typename Incident>
void log_mapped_error(const drim::com::log::Generic_logger* logger,
                      const Service_info& service_info, std::uint16_t method_id,
                      std::uint8_t return_code, const std::exception_ptr& error) {
  drim::com::log::trace_when_enabled<Incident>(*logger->target, [&](const auto& trace) {
    trace({service_info, method_id, return_code}, to_string(error));
  });
}

}  // namespace

std::exception_ptr error_response(const drim::com::log::Generic_logger* logger,
                                  const Service_info& service_info, std::uint16_t method_id,
                                  std::uint8_t return_code,
                                  Application_error_factory application_error,
                                  const vesk::com::runtime::Serialized_payload& payload) {
  try {
    // copy is declared inside the try so it outlives the factory call that reads it; a payload
    // range outside its buffer throws here and ends in decoding_failure.
    std::vector<std::uint8_t> copy;
    std::exception_ptr error = application_error(return_code, payload_bytes(payload, copy));
    // The factory is consulted for every non-zero code and wins whenever it returns an exception.
    // When it returns null, 0x81 becomes Transport_exception(0x81), 0xFF becomes
    // Service_not_available_exception, and 0x05 becomes Transport_exception(0x8A), logged with the
    // original 0x05.
    if (error) {
      log_mapped_error<incidents::Method_call_response_rx>(logger, service_info, method_id,
                                                           return_code, error);
    } else if (return_codes::is_transport_error(return_code)) {
      error = std::make_exception_ptr(Transport_exception(return_code));
      log_mapped_error<incidents::Method_call_request_err>(logger, service_info, method_id,
                                                           return_code, error);
    } else if (return_code == return_codes::service_not_available) {
      error = std::make_exception_ptr(Service_not_available_exception());
      log_mapped_error<incidents::Method_call_request_err>(logger, service_info, method_id,
                                                           return_code, error);
    } else {
      error = std::make_exception_ptr(Transport_exception(transport_code_unrecognised));
      log_mapped_error<incidents::Method_call_response_invalid_code>(logger, service_info,
                                                                     method_id, return_code, error);
    }
    return error;
  } catch (const std::exception& failure) {
    return decoding_failure(logger, service_info, method_id, return_code, failure.what());
  }
}

}  // namespace drim::com::cpp_binding::proxy::detail
