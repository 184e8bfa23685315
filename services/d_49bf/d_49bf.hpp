#pragma once

#include "services/layouts.hpp"

// Filtered driver warnings in storage: two bytes, then a byte vector.
DIAG_DATA_IDENTIFIER(d_49bf, DataIdentifier_StorageFilteredDriverWarnings,
                     layouts::Two_bytes_then_vector)
