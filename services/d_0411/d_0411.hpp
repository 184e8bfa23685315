#pragma once

#include "services/layouts.hpp"

// Data block descriptions: a 1-byte array, then one 18-byte array per block,
// each behind its own length field (937 bytes in the record).
namespace zel::services::diag::d_0411 {
struct Data_block_descriptions {
  std::array<std::uint8_t, 1> member_1{};
  layouts::Run<std::array<std::uint8_t, 18>, 52> blocks;
  DIAG_MEMBERS(member_1, blocks)
};
}  // namespace zel::services::diag::d_0411

DIAG_DATA_IDENTIFIER(d_0411, DataIdentifier_DataBlockDescription, Data_block_descriptions)
