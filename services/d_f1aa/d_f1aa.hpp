#pragma once

#include "services/layouts.hpp"

// Workshop system name: 5 bytes.
DIAG_DATA_IDENTIFIER(d_f1aa, DataIdentifier_ZelWorkshopSystemName,
                     layouts::Single<std::array<std::uint8_t, 5>>)
