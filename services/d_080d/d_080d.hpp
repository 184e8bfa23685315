#pragma once

#include "services/layouts.hpp"

// Charging failure cause of a communication error while revoking the vehicle certificate:
// one unsigned byte.
DIAG_DATA_IDENTIFIER(d_080d,
                     DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificate,
                     layouts::Single<std::uint8_t>)
