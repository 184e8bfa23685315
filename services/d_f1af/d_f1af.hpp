#pragma once

#include "foundation/service_declaration.hpp"

// AUTOSAR standard application software identification: a byte string of the
// length the service sends, none included.
DIAG_DATA_IDENTIFIER(d_f1af, DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification,
                     std::vector<std::uint8_t> member_1;
                     DIAG_MEMBERS(member_1))
