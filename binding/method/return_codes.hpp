#pragma once

#include <cstdint>

// The return codes the host's port reports with a method's response, and the
// transport code the binding gives an answer it cannot use. Named here once.
namespace drim::com::cpp_binding::return_codes {

inline constexpr std::uint8_t ok = 0x00;
// The service's application error: the payload carries its UDS response codes.
// Also the error number of every service's application error class.
inline constexpr std::uint8_t application_error = 0x02;
inline constexpr std::uint8_t service_not_available = 0xFF;

// 0x81, 0x82 and 0x86: the transport failed.
constexpr bool is_transport_error(std::uint8_t code) noexcept {
  return code == 0x81 || code == 0x82 || code == 0x86;
}

// The Transport_exception code of an answer that could not be decoded or whose
// return code is not recognised.
inline constexpr std::uint8_t transport_code_unrecognised = 0x8A;

}  // namespace drim::com::cpp_binding::return_codes
