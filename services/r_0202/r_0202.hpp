#pragma once

#include "services/layouts.hpp"

// Memory check: Start takes the whole option record as a byte string; the
// result is one byte.
DIAG_ROUTINE_START(r_0202, RoutineService_CheckMemory, (std::vector<std::uint8_t>),
                   layouts::Single<std::uint8_t>)
