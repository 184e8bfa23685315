#pragma once

#include "services/layouts.hpp"

// Charging failure causes, lifetime values of the contract installation: six unsigned
// 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_080e, DataIdentifier_PncCauseFailureInstallationContractLifetime,
                     layouts::Uniform<std::uint16_t, 6>)
