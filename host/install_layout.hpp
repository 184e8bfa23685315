#pragma once

#include <string>

namespace diag::host {

// The build tree and an installed prefix share one layout: diag-host in bin/,
// the libraries in lib/ and the sample answers in share/diag_extension/.
// Returns `relative` (for instance "lib/libdiag_extension.so") taken from the
// folder above the running program's own, or `otherwise` when the program's
// path cannot be read.
std::string beside_program(const std::string& relative, const std::string& otherwise);

}  // namespace diag::host
