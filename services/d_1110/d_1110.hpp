#pragma once

#include "services/layouts.hpp"

// A forbidden transport-layer-security extension: the transport-layer-security failure record.
DIAG_DATA_IDENTIFIER(d_1110, DataIdentifier_TransportLayerSecurityExtensionForbidden,
                     layouts::Tls_failure)
