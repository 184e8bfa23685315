#pragma once

#include "services/layouts.hpp"

// Vehicle identification number: 17 bytes.
DIAG_DATA_IDENTIFIER(d_f190, DataIdentifier_VehicleIdentificationNumber,
                     layouts::Single<std::array<std::uint8_t, 17>>)
