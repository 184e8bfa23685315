#pragma once

#include "services/layouts.hpp"

// Charging failure causes of diagnostic-push communication errors: four unsigned bytes.
DIAG_DATA_IDENTIFIER(d_15f0, DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPush,
                     layouts::Uniform<std::uint8_t, 4>)
