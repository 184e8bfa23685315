#pragma once

#include "services/layouts.hpp"

// Identification string: four byte arrays of 7, 8, 4 and 4 bytes (23 bytes in
// the record).
namespace zel::services::diag::d_f17c {
struct Identification_string {
  std::array<std::uint8_t, 7> member_1{};
  std::array<std::uint8_t, 8> member_2{};
  std::array<std::uint8_t, 4> member_3{};
  std::array<std::uint8_t, 4> member_4{};
  DIAG_MEMBERS(member_1, member_2, member_3, member_4)
};
}  // namespace zel::services::diag::d_f17c

DIAG_DATA_IDENTIFIER(d_f17c, DataIdentifier_ZelQuorlIdentificationString, Identification_string)
