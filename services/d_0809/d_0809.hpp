#pragma once

#include "services/layouts.hpp"

// Charging failure causes of the root-certificate container installation: five unsigned
// bytes.
DIAG_DATA_IDENTIFIER(d_0809, DataIdentifier_PncCauseFailureInstallationRootCertificateContainer,
                     layouts::Uniform<std::uint8_t, 5>)
