#pragma once

#include "foundation/service_declaration.hpp"

// System name or engine type: 13 bytes.
DIAG_DATA_IDENTIFIER(d_f197, DataIdentifier_ZelSystemNameOrEngineType,
                     std::array<std::uint8_t, 13> member_1;
                     DIAG_MEMBERS(member_1))
