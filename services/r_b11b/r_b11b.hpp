#pragma once

#include "services/layouts.hpp"

// Resets the counter of SOME/IP messages with an invalid method id: Start takes no argument (the
// request record is not read); the result is one byte.
DIAG_ROUTINE_FULL(r_b11b, RoutineService_ResetCounterInvalidSomeipMessagesMethodId, (),
                  layouts::Single<std::uint8_t>)
