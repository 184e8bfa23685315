#pragma once

#include "services/layouts.hpp"

// System supplier ECU software version number: 48 bytes.
DIAG_DATA_IDENTIFIER(d_f195, DataIdentifier_SystemSupplierECUSoftwareVersionNumber,
                     layouts::Single<std::array<std::uint8_t, 48>>)
