/*
 * Expands the service-factory macro for the d_f1b4 data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1b4/d_f1b4.hpp"

DIAG_SERVICE_FACTORY(d_f1b4, DataIdentifier_TechnicalSpecificationsVersion,
                     Extension_data_identifier)
