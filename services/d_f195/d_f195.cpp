/*
 * Expands DIAG_SERVICE_FACTORY for d_f195's fixed 48-byte supplier ECU software version number.
 */
#include "services/d_f195/d_f195.hpp"

DIAG_SERVICE_FACTORY(d_f195, DataIdentifier_SystemSupplierECUSoftwareVersionNumber,
                     Extension_data_identifier)
