/*
 * Expands DIAG_SERVICE_FACTORY for d_f187's fixed 11-byte spare part number, using
 * Extension_data_identifier.
 */
#include "services/d_f187/d_f187.hpp"

DIAG_SERVICE_FACTORY(d_f187, DataIdentifier_ZelSparePartNumber, Extension_data_identifier)
