#pragma once

#include "foundation/service_declaration.hpp"

// Charging-profile reset: Start takes three option bytes; the result is one byte.
DIAG_ROUTINE_FULL(r_0301, RoutineService_HvlmResetChargingProfiles,
                  (std::array<std::uint8_t, 3>),
                  std::uint8_t member_1;
                  DIAG_MEMBERS(member_1))
