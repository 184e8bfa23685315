#pragma once

#include "services/layouts.hpp"

// Monitoring record of an HTTP data-bus service with implausible data: its first byte, then
// the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_117a, DataIdentifier_IDSNaloHttpDataBusServiceImplausible,
                     layouts::Tagged_bytes)
