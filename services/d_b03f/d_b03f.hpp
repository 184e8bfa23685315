#pragma once

#include "services/layouts.hpp"

// A failed certificate verification: the transport-layer-security failure record.
DIAG_DATA_IDENTIFIER(d_b03f, DataIdentifier_TransportLayerSecurityCertificateVerificationFailed,
                     layouts::Tls_failure)
