#pragma once

#include "services/layouts.hpp"

// Data set name: 29 bytes.
DIAG_DATA_IDENTIFIER(d_f1b3, DataIdentifier_ZelDataSetName,
                     layouts::Single<std::array<std::uint8_t, 29>>)
