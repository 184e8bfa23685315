#pragma once

#include "host_interface/host_import.hpp"

namespace drim::com::runtime {

// Defined by the loading process; the plug-in writes it once when it is loaded.
DIAG_HOST_API extern const char* generator_version;

}  // namespace drim::com::runtime
