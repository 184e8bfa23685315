#pragma once

#include "services/layouts.hpp"

// Counter of invalid SOME/IP messages: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b105, DataIdentifier_SomeipCounterInvalidSomeipMessages,
                     layouts::Single<std::uint16_t>)
