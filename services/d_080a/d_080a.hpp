#pragma once

#include "services/layouts.hpp"

// Charging failure causes of communication errors while reporting root certificates that
// cannot be validated: six unsigned bytes.
DIAG_DATA_IDENTIFIER(
    d_080a, DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificates,
    layouts::Uniform<std::uint8_t, 6>)
