#pragma once

#include "foundation/service_declaration.hpp"

// System supplier ECU software version number: 48 bytes.
DIAG_DATA_IDENTIFIER(d_f195, DataIdentifier_SystemSupplierECUSoftwareVersionNumber,
                     std::array<std::uint8_t, 48> member_1;
                     DIAG_MEMBERS(member_1))
