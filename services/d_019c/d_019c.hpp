#pragma once

#include "services/layouts.hpp"

// Production-mode status: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_019c, DataIdentifier_StatusProductionmode, layouts::Single<std::uint8_t>)
