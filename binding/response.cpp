/*
 * Maps a method response's return code and payload to the exception for the call's promise and
 * logs its incident. Every error path copies the payload through copy_payload, offers it to the
 * method's application-error factory, and then falls back to fixed mappings. A std::exception
 * raised along the way becomes decoding_failure's Transport_exception with code 0x8A.
 */
#include "binding/response.hpp"

namespace drim::com::cpp_binding::proxy::detail {

namespace {

constexpr std::uint8_t return_not_available = 0xFF;
constexpr std::uint8_t transport_code_unrecognised = 0x8A;

// Only these three codes count: 0x81 maps to Transport_exception(0x81), while 0x80 falls through
// to the unrecognised branch.
bool is_transport_error(std::uint8_t code) noexcept {
  return code == 0x81 || code == 0x82 || code == 0x86;
}

}  // namespace

std::vector<std::uint8_t> copy_payload(const vesk::com::runtime::Serialized_payload& payload) {
  // An empty range returns before its pointers are checked, so begin == end is accepted even when
  // the pointers are null or outside the buffer.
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

std::exception_ptr decoding_failure(const drim::com::log::Generic_logger* logger,
                                    const Service_info& info, std::uint16_t method_id,
                                    std::uint8_t return_code, const char* what) noexcept {
  // The record holds a copy of the port's identity; when even that cannot be
  // allocated the record is dropped like any message that cannot be built.
  try {
    // A failure to build or write the record is swallowed so this function stays noexcept and the
    // exception below is still returned.
    logger->target->trace(
        incidents::Method_call_deserializer_exception{info, method_id, return_code}, what);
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

void log_good_response(const drim::com::log::Generic_logger* logger, const Service_info& info,
                       std::uint16_t method_id) noexcept {
  try {
    logger->target->trace(incidents::Method_call_response_rx{info, method_id, return_ok});
  } catch (...) {
    // A record that cannot be built is dropped; nothing goes back into the host's thread.
  }
}

std::exception_ptr map_error_response(const drim::com::log::Generic_logger* logger,
                                      const Service_info& info, std::uint16_t method_id,
                                      std::uint8_t return_code,
                                      Application_error_factory application_error,
                                      const vesk::com::runtime::Serialized_payload& payload) {
  try {
    // The bytes are copied even when the range spans the whole buffer; a range outside the buffer
    // throws out_of_range and lands in the catch below.
    const std::vector<std::uint8_t> bytes = copy_payload(payload);
    std::exception_ptr error = application_error(return_code, bytes);
    // An application error from the factory takes precedence over every built-in mapping and is
    // logged as a received response, not as a request error.
    if (error) {
      logger->target->trace(incidents::Method_call_response_rx{info, method_id, return_code},
                            to_string(error));
    } else if (is_transport_error(return_code)) {
      error = std::make_exception_ptr(Transport_exception(return_code));
      logger->target->trace(incidents::Method_call_request_err{info, method_id, return_code},
                            to_string(error));
    } else if (return_code == return_not_available) {
      error = std::make_exception_ptr(Service_not_available_exception());
      logger->target->trace(incidents::Method_call_request_err{info, method_id, return_code},
                            to_string(error));
    } else {
      // Any other code, such as 0x05, becomes Transport_exception(0x8A), while the incident keeps
      // the original 0x05.
      error = std::make_exception_ptr(Transport_exception(transport_code_unrecognised));
      logger->target->trace(
          incidents::Method_call_response_invalid_code{info, method_id, return_code},
          to_string(error));
    }
    return error;
  } catch (const std::exception& failure) {
    return decoding_failure(logger, info, method_id, return_code, failure.what());
  }
}

}  // namespace drim::com::cpp_binding::proxy::detail
