#pragma once

#include "services/layouts.hpp"

// Charging-statistics reset: Start takes three option bytes; the result is one byte.
DIAG_ROUTINE_FULL(r_0300, RoutineService_HvlmResetChargingStatistics, (std::array<std::uint8_t, 3>),
                  layouts::Single<std::uint8_t>)
