#pragma once

#include "services/layouts.hpp"

// Charging failure cause of a communication error while revoking the contract: one
// unsigned byte.
DIAG_DATA_IDENTIFIER(d_0807, DataIdentifier_PncCauseFailureCommunicationErrorRevocationContract,
                     layouts::Single<std::uint8_t>)
