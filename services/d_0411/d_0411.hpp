#pragma once

#include "services/layouts.hpp"

// Data block descriptions: a 1-byte array, then one 18-byte array per block,
// each behind its own length field (937 bytes in the record).
DIAG_DATA_IDENTIFIER(d_0411, DataIdentifier_DataBlockDescription, layouts::Tagged_arrays<18, 52>)
