#pragma once

#include "foundation/service_declaration.hpp"

// System identification: two unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_f1b6, DataIdentifier_SystemIdentification,
                     std::uint16_t member_1, member_2;
                     DIAG_MEMBERS(member_1, member_2))
