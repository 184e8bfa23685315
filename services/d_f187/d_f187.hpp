#pragma once

#include "services/layouts.hpp"

// Spare part number: 11 bytes.
DIAG_DATA_IDENTIFIER(d_f187, DataIdentifier_ZelSparePartNumber,
                     layouts::Single<std::array<std::uint8_t, 11>>)
