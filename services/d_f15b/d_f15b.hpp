#pragma once

#include "services/layouts.hpp"

// Fingerprint and programming date of the 52 logical software blocks: one
// 10-byte array per block, passed through unchanged (520 bytes in the record).
DIAG_DATA_IDENTIFIER(d_f15b, DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks,
                     layouts::Uniform<std::array<std::uint8_t, 10>, 52>)
