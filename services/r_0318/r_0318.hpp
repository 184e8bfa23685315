#pragma once

#include "services/layouts.hpp"

// Driver-notification warning trigger: Start takes three 16-bit values, each
// followed by one byte (9 bytes of the record); the result is one status byte.
DIAG_ROUTINE_FULL(r_0318, RoutineService_DriverNotificationHandlerWarnIDTrigger,
                  (std::uint16_t, std::uint8_t, std::uint16_t, std::uint8_t, std::uint16_t,
                   std::uint8_t),
                  layouts::Single<std::uint8_t>)
