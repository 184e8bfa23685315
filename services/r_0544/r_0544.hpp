#pragma once

#include "services/layouts.hpp"

// Partial software checksum verification: Start takes an unsigned 16-bit value
// and the rest of the option record as a byte string; the result is one byte.
DIAG_ROUTINE_FULL(r_0544, RoutineService_VerifyPartialSoftwareChecksum,
                  (std::uint16_t, std::vector<std::uint8_t>), layouts::Single<std::uint8_t>)
