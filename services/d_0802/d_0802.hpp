#pragma once

#include "services/layouts.hpp"

// Charging failure cause, lifetime value of communication errors while revoking the
// vehicle certificate: one unsigned 16-bit value, big-endian.
DIAG_DATA_IDENTIFIER(
    d_0802, DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime,
    layouts::Single<std::uint16_t>)
