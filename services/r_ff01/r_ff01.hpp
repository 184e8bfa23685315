#pragma once

#include "services/layouts.hpp"

// Programming dependencies check: Start takes no argument (the option record is
// not read); the result is one byte.
DIAG_ROUTINE_START(r_ff01, RoutineService_CheckProgrammingDependencies, (),
                   layouts::Single<std::uint8_t>)
