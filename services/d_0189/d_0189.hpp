#pragma once

#include "services/layouts.hpp"

// Downgrade-protection versions of the logical blocks: a 1-byte array, then one
// 8-byte array per block, each behind its own length field (417 bytes in the
// record).
DIAG_DATA_IDENTIFIER(d_0189, DataIdentifier_ZelLogicalBlockDowngradeProtectionVersions,
                     layouts::Tagged_arrays<8, 52>)
