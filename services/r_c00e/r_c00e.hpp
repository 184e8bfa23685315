#pragma once

#include "services/layouts.hpp"

// Update check: Start takes one option byte; the result is two bytes, then a
// byte vector.
DIAG_ROUTINE_FULL(r_c00e, RoutineService_CheckUpdate, (std::uint8_t),
                  layouts::Two_bytes_then_vector)
