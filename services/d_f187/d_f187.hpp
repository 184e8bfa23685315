#pragma once

#include "foundation/service_declaration.hpp"

// Spare part number: 11 bytes.
DIAG_DATA_IDENTIFIER(d_f187, DataIdentifier_ZelSparePartNumber,
                     std::array<std::uint8_t, 11> member_1;
                     DIAG_MEMBERS(member_1))
