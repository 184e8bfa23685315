#pragma once

#include "services/layouts.hpp"

// Charging failure cause, lifetime value of communication errors while revoking the
// contract: one unsigned 16-bit value, big-endian.
DIAG_DATA_IDENTIFIER(d_0801,
                     DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime,
                     layouts::Single<std::uint16_t>)
