#pragma once

#include "services/layouts.hpp"

// Charging failure causes, lifetime values of diagnostic-push communication errors: four
// unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_15f1, DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPushLifetime,
                     layouts::Uniform<std::uint16_t, 4>)
