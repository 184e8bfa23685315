/*
 * Expands the service-factory macro for the d_f1ab data identifier, as a data-identifier
 * extension.
 */
#include "services/d_f1ab/d_f1ab.hpp"

DIAG_SERVICE_FACTORY(d_f1ab, DataIdentifier_ZelLogicalSoftwareBlockVersion,
                     Extension_data_identifier)
