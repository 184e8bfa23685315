#pragma once

// Two faults: a library beside the standard one and a header of binding/.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "binding/leak.hpp"
#include "host_interface/other.hpp"
