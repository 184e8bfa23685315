#pragma once

#include "services/layouts.hpp"

// Software composition list numbers: seven 8-byte arrays, then one 64-byte
// array, each behind its own length field (120 bytes in the record).
namespace zel::services::diag::d_0441 {
struct Composition_list_numbers {
  layouts::Run<std::array<std::uint8_t, 8>, 7> numbers;
  std::array<std::uint8_t, 64> member_8{};
  DIAG_MEMBERS(numbers, member_8)
};
}  // namespace zel::services::diag::d_0441

DIAG_DATA_IDENTIFIER(d_0441, DataIdentifier_SoftwareCompositionListNr, Composition_list_numbers)
