#pragma once

#include "services/layouts.hpp"

// Intrusion detection, statistics of abnormal events: two unsigned 32-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_2d93, DataIdentifier_IntrusionDetectionSystemStatisticsAbnormalEvent,
                     layouts::Uniform<std::uint32_t, 2>)
