#pragma once

#include "services/layouts.hpp"

// Charging failure causes, lifetime values of the vehicle-certificate installation: nine
// unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_0804, DataIdentifier_PncCauseFailureInstallationVehicleCertificateLifetime,
                     layouts::Uniform<std::uint16_t, 9>)
