#pragma once

#include "services/layouts.hpp"

// Counter of SOME/IP messages with an invalid interface version: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b109, DataIdentifier_SomeipCounterInvalidSomeipMessagesInterfaceVersion,
                     layouts::Single<std::uint16_t>)
