#pragma once

#include "services/layouts.hpp"

// Dropped frames of the Ethernet ports: one byte string of the length the service sends, passed on
// unchanged.
DIAG_DATA_IDENTIFIER(d_b001, DataIdentifier_SecDroppedFramesEthernetPort,
                     layouts::Single<std::vector<std::uint8_t>>)
