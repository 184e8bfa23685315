#pragma once

#include "services/layouts.hpp"

// eMMC statistics: one byte, then a byte vector of any length.
DIAG_DATA_IDENTIFIER(d_17f0, DataIdentifier_EMMCStatisticsAdaptive, layouts::Tagged_bytes)
