#pragma once

#include "services/layouts.hpp"

// Resets the firewall and Ethernet port statistics: Start takes no argument (the request record is
// not read); the result is one byte.
DIAG_ROUTINE_FULL(r_0f03, RoutineService_SecResetCounterFirewallAndEthernetPortStatistics, (),
                  layouts::Single<std::uint8_t>)
