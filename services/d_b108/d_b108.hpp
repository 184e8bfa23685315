#pragma once

#include "services/layouts.hpp"

// Counter of SOME/IP messages with an invalid service id: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b108, DataIdentifier_SomeipCounterInvalidSomeipMessagesServiceId,
                     layouts::Single<std::uint16_t>)
