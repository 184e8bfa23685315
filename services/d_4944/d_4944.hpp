#pragma once

#include "services/layouts.hpp"

// Intrusion-detection log: 64 bytes behind a length field that may announce
// more; the surplus is skipped.
DIAG_DATA_IDENTIFIER(d_4944, DataIdentifier_IntrusionDetectionSystemGetLog,
                     layouts::Single<std::array<std::uint8_t, 64>>)
