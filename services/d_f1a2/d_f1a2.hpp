#pragma once

#include "services/layouts.hpp"

// ASAM ODX file version: 6 bytes.
DIAG_DATA_IDENTIFIER(d_f1a2, DataIdentifier_ASAMODXFileVersion,
                     layouts::Single<std::array<std::uint8_t, 6>>)
