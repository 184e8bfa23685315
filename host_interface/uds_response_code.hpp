#pragma once

#include <cstdint>

namespace drim::dm::types {

// UDS response code handed back to the diagnostic manager; 0 is the positive response.
enum class UDSResponseCodeType : std::uint8_t {
  kPositiveResponse = 0x00,
  kGeneralReject = 0x10,
  kIncorrectMessageLengthOrInvalidFormat = 0x13,
};

constexpr UDSResponseCodeType to_response_code(std::uint8_t value) noexcept {
  return static_cast<UDSResponseCodeType>(value);
}

constexpr std::uint8_t to_byte(UDSResponseCodeType code) noexcept {
  return static_cast<std::uint8_t>(code);
}

}  // namespace drim::dm::types
