#pragma once

#include "services/layouts.hpp"

// System identification: two unsigned 16-bit values, big-endian.
DIAG_DATA_IDENTIFIER(d_f1b6, DataIdentifier_SystemIdentification,
                     layouts::Uniform<std::uint16_t, 2>)
