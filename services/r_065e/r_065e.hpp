#pragma once

#include "services/layouts.hpp"

// Downgrade-protection data clearing: Start takes no argument (the option
// record is not read); the result is one byte.
DIAG_ROUTINE_FULL(r_065e, RoutineService_ClearDowngradeProtectionData, (),
                  layouts::Single<std::uint8_t>)
