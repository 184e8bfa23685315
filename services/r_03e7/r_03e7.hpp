#pragma once

#include "services/layouts.hpp"

// Reset to factory setting: Start takes three option bytes; the result is one byte.
DIAG_ROUTINE_FULL(r_03e7, RoutineService_ResetToFactorySetting, (std::array<std::uint8_t, 3>),
                  layouts::Single<std::uint8_t>)
