#pragma once

#include "services/layouts.hpp"

// Protection data request: Start takes the first option byte; the result is one
// unsigned byte, then a byte string of the length the service sends.
DIAG_ROUTINE_START(r_c008, RoutineService_RequestDataOfProtectionOfVehicleDiagnosis, (std::uint8_t),
                   layouts::Byte_then_bytes)
