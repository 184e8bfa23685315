#pragma once

#include "services/layouts.hpp"

// Monitoring record of a SOME/IP data-bus service that is not available: its first byte, then
// the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1183, DataIdentifier_ZAZSomeipDataBusServiceNotAvailable,
                     layouts::Tagged_bytes)
