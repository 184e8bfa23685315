/*
 * Expands the service-factory macro for the d_f1b6 data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1b6/d_f1b6.hpp"

DIAG_SERVICE_FACTORY(d_f1b6, DataIdentifier_SystemIdentification, Extension_data_identifier)
