/*
 * Expands the service-factory macro for the d_f1d5 data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1d5/d_f1d5.hpp"

DIAG_SERVICE_FACTORY(d_f1d5, DataIdentifier_KWTProjectData, Extension_data_identifier)
