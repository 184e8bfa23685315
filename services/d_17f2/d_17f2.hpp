#pragma once

#include "services/layouts.hpp"

// eMMC budget exceedance: one unsigned byte.
DIAG_DATA_IDENTIFIER(d_17f2, DataIdentifier_EMMCBudgetExceedance, layouts::Single<std::uint8_t>)
