#pragma once

#include "services/layouts.hpp"

// Intrusion-detection disable time: one unsigned 32-bit value, big-endian.
DIAG_DATA_IDENTIFIER(d_15e0, DataIdentifier_IntrusionDetectionSystemDisableTime,
                     layouts::Single<std::uint32_t>)
