#pragma once

#include "services/layouts.hpp"

// Sent bytes of the Ethernet ports: one byte string of the length the service sends, passed on
// unchanged.
DIAG_DATA_IDENTIFIER(d_b004, DataIdentifier_SecTxBytesEthernetPort,
                     layouts::Single<std::vector<std::uint8_t>>)
