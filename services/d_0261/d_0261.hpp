#pragma once

#include "services/layouts.hpp"

// OBD driving cycle set once: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_0261, DataIdentifier_OBDDrivingCycleSetOnce, layouts::Single<std::uint8_t>)
