/*
 * Expands the service-factory macro for the d_f1af data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1af/d_f1af.hpp"

DIAG_SERVICE_FACTORY(d_f1af, DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification,
                     Extension_data_identifier)
