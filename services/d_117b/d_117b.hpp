#pragma once

#include "services/layouts.hpp"

// Monitoring record of an HTTP data-bus service with an incorrect or missing encoding: its first
// byte, then the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_117b,
                     DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding,
                     layouts::Tagged_bytes)
