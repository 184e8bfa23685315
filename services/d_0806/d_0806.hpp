#pragma once

#include "services/layouts.hpp"

// Charging failure causes, lifetime values of the root-certificate container installation:
// five unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_0806,
                     DataIdentifier_PncCauseFailureInstallationRootCertificateContainerLifetime,
                     layouts::Uniform<std::uint16_t, 5>)
