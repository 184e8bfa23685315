#pragma once

#include "services/layouts.hpp"

// Reset of the protection of vehicle diagnosis: Start takes the whole option
// record as a byte string; the result is two unsigned bytes.
DIAG_ROUTINE_START(r_c007, RoutineService_ResetProtectionOfVehicleDiagnosis,
                   (std::vector<std::uint8_t>), layouts::Uniform<std::uint8_t, 2>)
