#pragma once

#include "foundation/service_declaration.hpp"

// Basic-settings status: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_0102, DataIdentifier_BasicSettingsStatus,
                     std::uint8_t member_1;
                     DIAG_MEMBERS(member_1))
