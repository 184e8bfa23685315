#pragma once

#include "services/layouts.hpp"

// Intrusion detection, timing of blacklist events: two unsigned 32-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_493f, DataIdentifier_IntrusionDetectionSystemTimingBlacklistEvent,
                     layouts::Uniform<std::uint32_t, 2>)
