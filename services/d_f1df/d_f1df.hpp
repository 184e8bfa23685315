#pragma once

#include "foundation/service_declaration.hpp"

// ECU programming information: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_f1df, DataIdentifier_ECUProgrammingInformation,
                     std::uint8_t member_1;
                     DIAG_MEMBERS(member_1))
