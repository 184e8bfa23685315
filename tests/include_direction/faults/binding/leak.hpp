#pragma once

// Two faults: an upward include and a name that resolves nowhere.
#include "binding/ok.hpp"
#include "foundation/base.hpp"
#include "missing.hpp"
