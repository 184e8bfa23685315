#pragma once

#include "services/layouts.hpp"

// Software composition list identification: a 1-byte and a 2-byte array, then a
// byte string of the length the service sends, each behind its own length
// field (3 bytes and the string in the record).
namespace zel::services::diag::d_01af {
struct Composition_list_identification {
  std::array<std::uint8_t, 1> member_1{};
  std::array<std::uint8_t, 2> member_2{};
  std::vector<std::uint8_t> member_3;
  DIAG_MEMBERS(member_1, member_2, member_3)
};
}  // namespace zel::services::diag::d_01af

DIAG_DATA_IDENTIFIER(d_01af, DataIdentifier_SoftwareCompositionListIdentification,
                     Composition_list_identification)
