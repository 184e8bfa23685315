/*
 * Expands DIAG_SERVICE_FACTORY for d_f19e's file identifier, a byte string of whatever length
 * arrives.
 */
#include "services/d_f19e/d_f19e.hpp"

DIAG_SERVICE_FACTORY(d_f19e, DataIdentifier_ASAMODXFileIdentifier, Extension_data_identifier)
