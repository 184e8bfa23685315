#pragma once

#include "services/layouts.hpp"

// Positioning system status: four unsigned bytes, four unsigned 16-bit values
// and two more bytes, raw big-endian (14 bytes in the record).
namespace zel::services::diag::d_14a3 {
struct System_status {
  drim::com::members::Run<std::uint8_t, 4> members_1_to_4;
  drim::com::members::Run<std::uint16_t, 4> members_5_to_8;
  drim::com::members::Run<std::uint8_t, 2> members_9_and_10;
  DIAG_MEMBERS(members_1_to_4, members_5_to_8, members_9_and_10)
};
}  // namespace zel::services::diag::d_14a3

DIAG_DATA_IDENTIFIER(d_14a3, DataIdentifier_PositioningStatusSystem, System_status)
