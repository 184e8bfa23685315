#pragma once

#include "services/layouts.hpp"

// Programming preconditions: one unsigned byte, then a byte string of the
// length the service sends.
DIAG_DATA_IDENTIFIER(d_0448, DataIdentifier_ProgrammingPreconditions, layouts::Byte_then_bytes)
