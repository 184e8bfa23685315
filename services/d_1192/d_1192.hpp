#pragma once

#include "services/layouts.hpp"

// Monitoring record of a SOME/IP data-bus service with implausible data: its first byte, then
// the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1192, DataIdentifier_GELSomeipDataBusServiceImplausible,
                     layouts::Tagged_bytes)
