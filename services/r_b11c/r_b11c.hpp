#pragma once

#include "services/layouts.hpp"

// Resets the counter of SOME/IP messages with an invalid service id: Start takes no argument (the
// request record is not read); the result is one byte.
DIAG_ROUTINE_FULL(r_b11c, RoutineService_ResetCounterInvalidSomeipMessagesServiceId, (),
                  layouts::Single<std::uint8_t>)
