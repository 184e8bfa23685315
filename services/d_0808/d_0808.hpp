#pragma once

#include "services/layouts.hpp"

// Charging failure causes of the contract installation: six unsigned bytes.
DIAG_DATA_IDENTIFIER(d_0808, DataIdentifier_PncCauseFailureInstallationContract,
                     layouts::Uniform<std::uint8_t, 6>)
