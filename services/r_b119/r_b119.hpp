#pragma once

#include "services/layouts.hpp"

// Resets the counter of invalid SOME/IP service-discovery messages: Start takes no argument (the
// request record is not read); the result is one byte.
DIAG_ROUTINE_FULL(r_b119, RoutineService_ResetCounterInvalidSomeipSdMessages, (),
                  layouts::Single<std::uint8_t>)
