/*
 * Expands the service-factory macro for the d_f1aa data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1aa/d_f1aa.hpp"

DIAG_SERVICE_FACTORY(d_f1aa, DataIdentifier_ZelWorkshopSystemName, Extension_data_identifier)
