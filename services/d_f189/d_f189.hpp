#pragma once

#include "services/layouts.hpp"

// Application software version number: one unsigned 32-bit value, big-endian
// on the wire and in the record.
DIAG_DATA_IDENTIFIER(d_f189, DataIdentifier_ZelApplicationSoftwareVersionNumber,
                     layouts::Single<std::uint32_t>)
