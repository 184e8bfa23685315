#pragma once

#include "services/layouts.hpp"

// Time zone: 9 bytes.
DIAG_DATA_IDENTIFIER(d_0447, DataIdentifier_Timezone, layouts::Single<std::array<std::uint8_t, 9>>)
