#pragma once

#include "services/layouts.hpp"

// Monitoring record of a SOME/IP data-bus service that is not available: its first byte, then
// the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1186, DataIdentifier_RUVASomeipDataBusServiceNotAvailable,
                     layouts::Tagged_bytes)
