#pragma once

#include "services/layouts.hpp"

// Charging failure causes of communication errors while installing the vehicle
// certificate: seven unsigned bytes.
DIAG_DATA_IDENTIFIER(d_080c,
                     DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificate,
                     layouts::Uniform<std::uint8_t, 7>)
