#pragma once

#include "services/layouts.hpp"

// Application data set identification: 14 bytes.
DIAG_DATA_IDENTIFIER(d_f1b1, DataIdentifier_ZelApplicationDataSetIdentification,
                     layouts::Single<std::array<std::uint8_t, 14>>)
