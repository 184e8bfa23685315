/*
 * Expands DIAG_SERVICE_FACTORY for d_f197's fixed 13-byte system name or engine type.
 */
#include "services/d_f197/d_f197.hpp"

DIAG_SERVICE_FACTORY(d_f197, DataIdentifier_ZelSystemNameOrEngineType, Extension_data_identifier)
