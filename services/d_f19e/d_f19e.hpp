#pragma once

#include "foundation/service_declaration.hpp"

// ASAM ODX file identifier: a byte string of the length the service sends, none
// included.
DIAG_DATA_IDENTIFIER(d_f19e, DataIdentifier_ASAMODXFileIdentifier,
                     std::vector<std::uint8_t> member_1;
                     DIAG_MEMBERS(member_1))
