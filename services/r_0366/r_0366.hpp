#pragma once

#include "services/layouts.hpp"

// Reset of all adaptions: Start takes three option bytes; the result is one byte.
DIAG_ROUTINE_FULL(r_0366, RoutineService_ResetOfAllAdaptions, (std::array<std::uint8_t, 3>),
                  layouts::Single<std::uint8_t>)
