#pragma once

#include "services/layouts.hpp"

// Software vendor: one unsigned byte, then one unsigned 16-bit value, raw
// big-endian (3 bytes in the record).
namespace zel::services::diag::d_01a7 {
struct Software_vendor {
  std::uint8_t member_1{};
  std::uint16_t member_2{};
  DIAG_MEMBERS(member_1, member_2)
};
}  // namespace zel::services::diag::d_01a7

DIAG_DATA_IDENTIFIER(d_01a7, DataIdentifier_SoftwareVendor, Software_vendor)
