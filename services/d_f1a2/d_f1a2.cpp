/*
 * Expands DIAG_SERVICE_FACTORY for d_f1a2's fixed 6-byte ODX file version, using
 * Extension_data_identifier.
 */
#include "services/d_f1a2/d_f1a2.hpp"

DIAG_SERVICE_FACTORY(d_f1a2, DataIdentifier_ASAMODXFileVersion, Extension_data_identifier)
