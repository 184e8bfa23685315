#pragma once

// Allowed: the standard library and a neighbour found beside this file.
#include <vector>

#include "ok_neighbour.hpp"
