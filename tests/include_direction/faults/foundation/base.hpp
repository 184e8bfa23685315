#pragma once

// Allowed: foundation/ sits above binding/ and host_interface/.
#include "binding/ok.hpp"
#include "host_interface/shared.hpp"
