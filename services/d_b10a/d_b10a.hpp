#pragma once

#include "services/layouts.hpp"

// Counter of SOME/IP messages with an invalid protocol version: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b10a, DataIdentifier_SomeipCounterInvalidSomeipMessagesProtocolVersion,
                     layouts::Single<std::uint16_t>)
