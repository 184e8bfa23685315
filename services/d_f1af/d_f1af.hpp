#pragma once

#include "services/layouts.hpp"

// AUTOSAR standard application software identification: a byte string of the
// length the service sends, none included.
DIAG_DATA_IDENTIFIER(d_f1af, DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification,
                     layouts::Single<std::vector<std::uint8_t>>)
