#pragma once

#include "foundation/service_declaration.hpp"

// ASAM ODX file version: 6 bytes.
DIAG_DATA_IDENTIFIER(d_f1a2, DataIdentifier_ASAMODXFileVersion,
                     std::array<std::uint8_t, 6> member_1;
                     DIAG_MEMBERS(member_1))
