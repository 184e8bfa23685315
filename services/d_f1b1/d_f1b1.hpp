#pragma once

#include "foundation/service_declaration.hpp"

// Application data set identification: 14 bytes.
DIAG_DATA_IDENTIFIER(d_f1b1, DataIdentifier_ZelApplicationDataSetIdentification,
                     std::array<std::uint8_t, 14> member_1;
                     DIAG_MEMBERS(member_1))
