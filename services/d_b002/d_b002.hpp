#pragma once

#include "services/layouts.hpp"

// Sent frames of the Ethernet ports: one byte string of the length the service sends, passed on
// unchanged.
DIAG_DATA_IDENTIFIER(d_b002, DataIdentifier_SecTxFramesEthernetPort,
                     layouts::Single<std::vector<std::uint8_t>>)
