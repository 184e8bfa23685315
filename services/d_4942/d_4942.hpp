#pragma once

#include "services/layouts.hpp"

// Intrusion detection, timing of KOBA1 anomalies: two unsigned 32-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_4942, DataIdentifier_IntrusionDetectionSystemTimingKOBA1Anomalies,
                     layouts::Uniform<std::uint32_t, 2>)
