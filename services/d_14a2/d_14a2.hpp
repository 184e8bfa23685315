#pragma once

#include "services/layouts.hpp"

// Positioning MM position: twelve byte arrays of 5, 5, 3, 1, 3, six times 1,
// and 2 bytes (25 bytes in the record), each behind its own length field.
namespace zel::services::diag::d_14a2 {
struct Mm_position {
  std::array<std::uint8_t, 5> member_1{};
  std::array<std::uint8_t, 5> member_2{};
  std::array<std::uint8_t, 3> member_3{};
  std::array<std::uint8_t, 1> member_4{};
  std::array<std::uint8_t, 3> member_5{};
  drim::com::members::Run<std::array<std::uint8_t, 1>, 6> members_6_to_11;
  std::array<std::uint8_t, 2> member_12{};
  DIAG_MEMBERS(member_1, member_2, member_3, member_4, member_5, members_6_to_11, member_12)
};
}  // namespace zel::services::diag::d_14a2

DIAG_DATA_IDENTIFIER(d_14a2, DataIdentifier_PositioningMMPos, Mm_position)
