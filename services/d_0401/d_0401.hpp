#pragma once

#include "services/layouts.hpp"

// Number of ECU resets: a 1-byte array, then a byte string of the length the
// service sends.
DIAG_DATA_IDENTIFIER(d_0401, DataIdentifier_NumberOfECUResets, layouts::Tagged_bytes)
