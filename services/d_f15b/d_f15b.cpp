/*
 * Expands DIAG_SERVICE_FACTORY for d_f15b's 52 ten-byte block arrays, 520 bytes in all.
 */
#include "services/d_f15b/d_f15b.hpp"

DIAG_SERVICE_FACTORY(d_f15b, DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks,
                     Extension_data_identifier)
