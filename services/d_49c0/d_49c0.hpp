#pragma once

#include "services/layouts.hpp"

// Driver-warning history: two 1-byte arrays, each behind its own length field,
// then a byte vector; the record is the two bytes and the vector's bytes.
namespace zel::services::diag::d_49c0 {
struct Warning_history {
  std::array<std::uint8_t, 1> member_1{};
  std::array<std::uint8_t, 1> member_2{};
  std::vector<std::uint8_t> member_3;
  DIAG_MEMBERS(member_1, member_2, member_3)
};
}  // namespace zel::services::diag::d_49c0

DIAG_DATA_IDENTIFIER(d_49c0, DataIdentifier_StorageDriverWarningsHistory, Warning_history)
