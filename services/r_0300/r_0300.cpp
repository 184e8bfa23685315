/*
 * Expands the service-factory macro for the r_0300 routine, as a routine-control extension.
 */
#include "services/r_0300/r_0300.hpp"

DIAG_SERVICE_FACTORY(r_0300, RoutineService_HvlmResetChargingStatistics, Extension_routine_control)
