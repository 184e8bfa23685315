#pragma once

#include "services/layouts.hpp"

// Memory erasure: Start takes the first two option bytes as two unsigned bytes;
// the result is one byte.
DIAG_ROUTINE_START(r_ff00, RoutineService_EraseMemory, (std::uint8_t, std::uint8_t),
                   layouts::Single<std::uint8_t>)
