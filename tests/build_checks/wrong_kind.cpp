// A catalogue row that says routine for a data identifier's declaration.
#include "services/d_0102/d_0102.hpp"

DIAG_SERVICE_FACTORY(routine_start, 0x0102, d_0102, DataIdentifier_BasicSettingsStatus)
