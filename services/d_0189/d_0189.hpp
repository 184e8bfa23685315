#pragma once

#include "services/layouts.hpp"

// Downgrade-protection versions of the logical blocks: a 1-byte array, then one
// 8-byte array per block, each behind its own length field (417 bytes in the
// record).
namespace zel::services::diag::d_0189 {
struct Downgrade_protection_versions {
  std::array<std::uint8_t, 1> member_1{};
  layouts::Run<std::array<std::uint8_t, 8>, 52> blocks;
  DIAG_MEMBERS(member_1, blocks)
};
}  // namespace zel::services::diag::d_0189

DIAG_DATA_IDENTIFIER(d_0189, DataIdentifier_ZelLogicalBlockDowngradeProtectionVersions,
                     Downgrade_protection_versions)
