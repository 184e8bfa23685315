#pragma once

#include "services/layouts.hpp"

// Programming-attempt counters of the 52 logical software blocks: one unsigned
// 16-bit value per block, raw big-endian (104 bytes in the record).
DIAG_DATA_IDENTIFIER(d_0407, DataIdentifier_ZelLogicalSoftwareBlockCounterOfProgrammingAttempts,
                     layouts::Uniform<std::uint16_t, 52>)
