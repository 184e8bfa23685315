#pragma once

#include "services/layouts.hpp"

// Intrusion detection, timing of Ethernet anomalies: two unsigned 32-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_4941, DataIdentifier_IntrusionDetectionSystemTimingEthernetAnomalies,
                     layouts::Uniform<std::uint32_t, 2>)
