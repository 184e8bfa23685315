#pragma once

#include "services/layouts.hpp"

// Basic-settings status: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_0102, DataIdentifier_BasicSettingsStatus, layouts::Single<std::uint8_t>)
