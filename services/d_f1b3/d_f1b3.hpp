#pragma once

#include "foundation/service_declaration.hpp"

// Data set name: 29 bytes.
DIAG_DATA_IDENTIFIER(d_f1b3, DataIdentifier_ZelDataSetName,
                     std::array<std::uint8_t, 29> member_1;
                     DIAG_MEMBERS(member_1))
