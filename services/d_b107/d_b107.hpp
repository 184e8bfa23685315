#pragma once

#include "services/layouts.hpp"

// Counter of SOME/IP messages with an invalid method id: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b107, DataIdentifier_SomeipCounterInvalidSomeipMessagesMethodId,
                     layouts::Single<std::uint16_t>)
