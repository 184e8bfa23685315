#pragma once

#include "services/layouts.hpp"

// Monitoring record of an HTTP data-bus service of charging with an incorrect or missing encoding:
// its first byte, then the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1182,
                     DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding,
                     layouts::Tagged_bytes)
