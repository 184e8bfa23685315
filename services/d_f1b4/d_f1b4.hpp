#pragma once

#include "services/layouts.hpp"

// Technical version record: 26 unsigned bytes, raw on the wire.
DIAG_DATA_IDENTIFIER(d_f1b4, DataIdentifier_TechnicalSpecificationsVersion,
                     layouts::Uniform<std::uint8_t, 26>)
