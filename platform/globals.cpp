#include "host_interface/generator_version.hpp"

namespace drim::com::runtime {

// The loading process's copy; a loaded plug-in writes its version text here.
const char* generator_version = nullptr;

}  // namespace drim::com::runtime
