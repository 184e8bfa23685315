/*
 * Expands the service-factory macro for the d_f1b3 data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1b3/d_f1b3.hpp"

DIAG_SERVICE_FACTORY(d_f1b3, DataIdentifier_ZelDataSetName, Extension_data_identifier)
