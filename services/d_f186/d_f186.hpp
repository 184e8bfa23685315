#pragma once

#include "services/layouts.hpp"

// Active diagnostic session: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_f186, DataIdentifier_ActiveDiagnosticSession, layouts::Single<std::uint8_t>)
