#pragma once

#include "foundation/service_declaration.hpp"

// Workshop system name: 5 bytes.
DIAG_DATA_IDENTIFIER(d_f1aa, DataIdentifier_ZelWorkshopSystemName,
                     std::array<std::uint8_t, 5> member_1;
                     DIAG_MEMBERS(member_1))
