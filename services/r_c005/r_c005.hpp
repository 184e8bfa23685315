#pragma once

#include "services/layouts.hpp"

// Lock of the protection of vehicle diagnosis: Start takes no argument (the
// option record is not read); the result is two unsigned bytes.
DIAG_ROUTINE_START(r_c005, RoutineService_LockProtectionOfVehicleDiagnosis, (),
                   layouts::Uniform<std::uint8_t, 2>)
