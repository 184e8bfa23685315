#pragma once

#include "services/layouts.hpp"

// Intrusion-detection alert count: one unsigned 32-bit value, big-endian.
DIAG_DATA_IDENTIFIER(d_4943, DataIdentifier_IntrusionDetectionSystemNumberOfAlerts,
                     layouts::Single<std::uint32_t>)
