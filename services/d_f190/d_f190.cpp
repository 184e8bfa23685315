/*
 * Expands DIAG_SERVICE_FACTORY for d_f190's fixed 17-byte vehicle identification number, using
 * Extension_data_identifier.
 */
#include "services/d_f190/d_f190.hpp"

DIAG_SERVICE_FACTORY(d_f190, DataIdentifier_VehicleIdentificationNumber, Extension_data_identifier)
