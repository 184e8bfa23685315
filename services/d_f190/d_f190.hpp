#pragma once

#include "foundation/service_declaration.hpp"

// Vehicle identification number: 17 bytes.
DIAG_DATA_IDENTIFIER(d_f190, DataIdentifier_VehicleIdentificationNumber,
                     std::array<std::uint8_t, 17> member_1;
                     DIAG_MEMBERS(member_1))
