#pragma once

#include "services/layouts.hpp"

// ASAM ODX file identifier: a byte string of the length the service sends, none
// included.
DIAG_DATA_IDENTIFIER(d_f19e, DataIdentifier_ASAMODXFileIdentifier,
                     layouts::Single<std::vector<std::uint8_t>>)
