#pragma once

#include "services/layouts.hpp"

// Versions of the 52 logical software blocks: one unsigned 32-bit value per
// block, raw big-endian on the wire (208 bytes in the record).
DIAG_DATA_IDENTIFIER(d_f1ab, DataIdentifier_ZelLogicalSoftwareBlockVersion,
                     layouts::Uniform<std::uint32_t, 52>)
