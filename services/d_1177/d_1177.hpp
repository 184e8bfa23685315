#pragma once

#include "services/layouts.hpp"

// Monitoring record of a SOME/IP data-bus service that sent an error value: its first byte, then
// the rest of the record, as long as the service sends it.
DIAG_DATA_IDENTIFIER(d_1177, DataIdentifier_IDSSomeipDataBusServiceErrorValueReceived,
                     layouts::Tagged_bytes)
