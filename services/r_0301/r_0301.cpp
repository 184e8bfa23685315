/*
 * Expands the service-factory macro for the r_0301 routine, as a routine-control extension.
 */
#include "services/r_0301/r_0301.hpp"

DIAG_SERVICE_FACTORY(r_0301, RoutineService_HvlmResetChargingProfiles, Extension_routine_control)
