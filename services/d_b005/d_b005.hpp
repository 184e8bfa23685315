#pragma once

#include "services/layouts.hpp"

// Received bytes of the Ethernet ports: one byte string of the length the service sends, passed on
// unchanged.
DIAG_DATA_IDENTIFIER(d_b005, DataIdentifier_SecRxBytesEthernetPort,
                     layouts::Single<std::vector<std::uint8_t>>)
