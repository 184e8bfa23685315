#pragma once

#include "services/layouts.hpp"

// Charging failure causes, lifetime values of communication errors while reporting root
// certificates that cannot be validated: six unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(
    d_0805,
    DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificatesLifetime,
    layouts::Uniform<std::uint16_t, 6>)
