#pragma once

#include "services/layouts.hpp"

// Active driver warnings in storage: two bytes, then a byte vector.
DIAG_DATA_IDENTIFIER(d_49be, DataIdentifier_StorageActiveDriverWarnings,
                     layouts::Two_bytes_then_vector)
