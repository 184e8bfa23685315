#pragma once

#include "services/layouts.hpp"

// Programming preconditions check: Start takes no argument (the option record
// is not read); the result is a byte string of the length the service sends.
DIAG_ROUTINE_START(r_0203, RoutineService_CheckProgrammingPreconditions, (),
                   layouts::Single<std::vector<std::uint8_t>>)
