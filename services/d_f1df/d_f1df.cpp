/*
 * Expands the service-factory macro for the d_f1df data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1df/d_f1df.hpp"

DIAG_SERVICE_FACTORY(d_f1df, DataIdentifier_ECUProgrammingInformation, Extension_data_identifier)
