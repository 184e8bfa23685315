#pragma once

#include "services/layouts.hpp"

// Lock values of the 52 logical software blocks: one unsigned 16-bit value per
// block, raw big-endian (104 bytes in the record).
DIAG_DATA_IDENTIFIER(d_040f, DataIdentifier_ZelLogicalSoftwareBlockLockValue,
                     layouts::Uniform<std::uint16_t, 52>)
