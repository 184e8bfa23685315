// A Start argument of a type no codec handles.
#include <string>

#include "services/layouts.hpp"

DIAG_ROUTINE_FULL(r_0fff, RoutineService_Unsupported, (std::uint8_t, std::string),
                  layouts::Single<std::uint8_t>)
DIAG_SERVICE_FACTORY(routine_full, 0x0FFF, r_0fff, RoutineService_Unsupported)
