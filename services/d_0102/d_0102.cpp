/*
 * Expands DIAG_SERVICE_FACTORY for d_0102's one-byte basic-settings status, using
 * Extension_data_identifier.
 */
#include "services/d_0102/d_0102.hpp"

DIAG_SERVICE_FACTORY(d_0102, DataIdentifier_BasicSettingsStatus, Extension_data_identifier)
