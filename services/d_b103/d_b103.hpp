#pragma once

#include "services/layouts.hpp"

// Counter of invalid SOME/IP subscriptions: one 16-bit value.
DIAG_DATA_IDENTIFIER(d_b103, DataIdentifier_SomeipCounterInvalidSomeipSubscriptions,
                     layouts::Single<std::uint16_t>)
