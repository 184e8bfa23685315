/*
 * Expands DIAG_SERVICE_FACTORY for d_f186's one-byte active diagnostic session, using
 * Extension_data_identifier.
 */
#include "services/d_f186/d_f186.hpp"

DIAG_SERVICE_FACTORY(d_f186, DataIdentifier_ActiveDiagnosticSession, Extension_data_identifier)
