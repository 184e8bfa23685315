#pragma once

#include "services/layouts.hpp"

// Packets filtered above layer 3 of the Ethernet ports: one byte string of the length the service
// sends, passed on unchanged.
DIAG_DATA_IDENTIFIER(d_b006, DataIdentifier_SecFilteredPacketsAboveLayer3,
                     layouts::Single<std::vector<std::uint8_t>>)
