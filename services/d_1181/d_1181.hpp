#pragma once

#include "services/layouts.hpp"

// Monitoring record of an HTTP data-bus service of charging with implausible data: its first byte,
// then the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1181, DataIdentifier_PnCNaloHttpDataBusServiceImplausible,
                     layouts::Tagged_bytes)
