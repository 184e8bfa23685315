#pragma once

#include "services/layouts.hpp"

// Counter of invalid SOME/IP service-discovery messages: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b104, DataIdentifier_SomeipCounterInvalidSomeipSdMessages,
                     layouts::Single<std::uint16_t>)
