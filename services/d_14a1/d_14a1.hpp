#pragma once

#include "services/layouts.hpp"

// Positioning status outputs: three unsigned bytes, raw on the wire.
DIAG_DATA_IDENTIFIER(d_14a1, DataIdentifier_PositioningStatusOutputs,
                     layouts::Uniform<std::uint8_t, 3>)
