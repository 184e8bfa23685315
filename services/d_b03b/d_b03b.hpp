#pragma once

#include "services/layouts.hpp"

// Network address: byte arrays of 16 and 2 bytes, each behind its own length field on the wire (18
// bytes in the record).
namespace zel::services::diag::d_b03b {
struct Network_address {
  std::array<std::uint8_t, 16> member_1{};
  std::array<std::uint8_t, 2> member_2{};
  DIAG_MEMBERS(member_1, member_2)
};
}  // namespace zel::services::diag::d_b03b

DIAG_DATA_IDENTIFIER(d_b03b, DataIdentifier_NetworkAddress, Network_address)
