#pragma once

#include "host_interface/shared.hpp"
