#pragma once

#include "services/layouts.hpp"

// Charging failure causes, lifetime values of communication errors while installing the
// vehicle certificate: seven unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(
    d_0803, DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificateLifetime,
    layouts::Uniform<std::uint16_t, 7>)
