#pragma once

#include "services/layouts.hpp"

// Intrusion detection, whitelist events: two unsigned 32-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_493e, DataIdentifier_IntrusionDetectionSystemWhitelistEvent,
                     layouts::Uniform<std::uint32_t, 2>)
