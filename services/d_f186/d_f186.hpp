#pragma once

#include "foundation/service_declaration.hpp"

// Active diagnostic session: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_f186, DataIdentifier_ActiveDiagnosticSession,
                     std::uint8_t member_1;
                     DIAG_MEMBERS(member_1))
