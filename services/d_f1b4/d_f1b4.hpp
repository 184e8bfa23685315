#pragma once

#include "foundation/service_declaration.hpp"

// Technical version record: 26 unsigned bytes, raw on the wire.
DIAG_DATA_IDENTIFIER(d_f1b4, DataIdentifier_TechnicalSpecificationsVersion,
                     DIAG_UNIFORM_MEMBERS(26, std::uint8_t))
