#pragma once

#include "services/layouts.hpp"

// Intrusion detection, timing of the inactivity sensor status: two unsigned 32-bit values,
// big-endian.
DIAG_DATA_IDENTIFIER(d_4940, DataIdentifier_IntrusionDetectionSystemTimingStatusInactivitySensor,
                     layouts::Uniform<std::uint32_t, 2>)
