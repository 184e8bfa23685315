/*
 * Expands the service-factory macro for the d_f1b1 data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1b1/d_f1b1.hpp"

DIAG_SERVICE_FACTORY(d_f1b1, DataIdentifier_ZelApplicationDataSetIdentification,
                     Extension_data_identifier)
