#pragma once

#include "services/layouts.hpp"

// Unlock of the protection of vehicle diagnosis: Start takes the whole option
// record as a byte string; the result is two unsigned bytes.
DIAG_ROUTINE_START(r_c004, RoutineService_UnlockProtectionOfVehicleDiagnosis,
                   (std::vector<std::uint8_t>), layouts::Uniform<std::uint8_t, 2>)
