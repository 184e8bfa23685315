#pragma once

#include "services/layouts.hpp"

// Charging-profile reset: Start takes three option bytes; the result is one byte.
DIAG_ROUTINE_FULL(r_0301, RoutineService_HvlmResetChargingProfiles, (std::array<std::uint8_t, 3>),
                  layouts::Single<std::uint8_t>)
