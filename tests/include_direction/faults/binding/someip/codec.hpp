#pragma once

// Fault: the codec may not reach up into the log.
#include "binding/log/record.hpp"
