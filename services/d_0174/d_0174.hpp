#pragma once

#include "services/layouts.hpp"

// Unlock status of the protection of vehicle diagnosis: four unsigned bytes.
DIAG_DATA_IDENTIFIER(d_0174, DataIdentifier_UnlockStatusOfProtectionOfVehicleDiagnosis,
                     layouts::Uniform<std::uint8_t, 4>)
