/*
 * Expands DIAG_SERVICE_FACTORY for d_f189's big-endian 32-bit application software version number.
 */
#include "services/d_f189/d_f189.hpp"

DIAG_SERVICE_FACTORY(d_f189, DataIdentifier_ZelApplicationSoftwareVersionNumber,
                     Extension_data_identifier)
