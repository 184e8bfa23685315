#pragma once

#include "services/layouts.hpp"

// ECU programming information: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_f1df, DataIdentifier_ECUProgrammingInformation,
                     layouts::Single<std::uint8_t>)
