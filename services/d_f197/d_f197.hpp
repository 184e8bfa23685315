#pragma once

#include "services/layouts.hpp"

// System name or engine type: 13 bytes.
DIAG_DATA_IDENTIFIER(d_f197, DataIdentifier_ZelSystemNameOrEngineType,
                     layouts::Single<std::array<std::uint8_t, 13>>)
