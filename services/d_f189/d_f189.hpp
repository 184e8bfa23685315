#pragma once

#include "foundation/service_declaration.hpp"

// Application software version number: one unsigned 32-bit value, big-endian
// on the wire and in the record.
DIAG_DATA_IDENTIFIER(d_f189, DataIdentifier_ZelApplicationSoftwareVersionNumber,
                     std::uint32_t member_1;
                     DIAG_MEMBERS(member_1))
