#pragma once

#include "services/layouts.hpp"

// Resets the counter of SOME/IP messages with an invalid protocol version: Start takes no argument
// (the request record is not read); the result is one byte.
DIAG_ROUTINE_FULL(r_b11e, RoutineService_ResetCounterInvalidSomeipMessagesProtocolVersion, (),
                  layouts::Single<std::uint8_t>)
