#pragma once

#include "services/layouts.hpp"

// Monitoring record of an HTTP data-bus service of charging that is not available: its first byte,
// then the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1180, DataIdentifier_PnCNaloHttpDataBusServiceNotAvailable,
                     layouts::Tagged_bytes)
