#pragma once

#include "services/layouts.hpp"

// Received frames of the Ethernet ports: one byte string of the length the service sends, passed on
// unchanged.
DIAG_DATA_IDENTIFIER(d_b003, DataIdentifier_SecRxFramesEthernetPort,
                     layouts::Single<std::vector<std::uint8_t>>)
