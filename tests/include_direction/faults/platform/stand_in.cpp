// One fault: the stand-in reaches into the plug-in's binding/. Its own control
// header, found through platform/include, is allowed.
#include "binding/leak.hpp"
#include "diag_platform/control.hpp"
