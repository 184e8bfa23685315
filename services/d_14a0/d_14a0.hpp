#pragma once

#include "services/layouts.hpp"

// Positioning status inputs: eleven unsigned bytes, raw on the wire.
DIAG_DATA_IDENTIFIER(d_14a0, DataIdentifier_PositioningStatusInputs,
                     layouts::Uniform<std::uint8_t, 11>)
