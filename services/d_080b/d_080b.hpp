#pragma once

#include "services/layouts.hpp"

// Charging failure causes of the vehicle-certificate installation: nine unsigned bytes.
DIAG_DATA_IDENTIFIER(d_080b, DataIdentifier_PncCauseFailureInstallationVehicleCertificate,
                     layouts::Uniform<std::uint8_t, 9>)
