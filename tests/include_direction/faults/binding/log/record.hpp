#pragma once

// Allowed: the log may use the codec's member kinds.
#include "binding/someip/codec.hpp"
