#pragma once

#include "services/layouts.hpp"

// Intrusion detection, timing of abnormal events: two unsigned 32-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_2d92, DataIdentifier_IntrusionDetectionSystemTimingAbnormalEvent,
                     layouts::Uniform<std::uint32_t, 2>)
