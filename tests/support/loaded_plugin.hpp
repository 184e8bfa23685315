#pragma once

#include "host/plugin.hpp"

namespace diag::test {

// The built plug-in, loaded with dlopen as the diagnostic manager loads it,
// with its six entry points resolved.
class Loaded_plugin : public diag::host::Plugin {
 public:
  Loaded_plugin() : diag::host::Plugin(DIAG_PLUGIN_PATH) {}
};

// The plug-in loaded once per program, on first use, and unloaded at its exit.
inline Loaded_plugin& plugin() {
  static Loaded_plugin loaded;
  return loaded;
}

}  // namespace diag::test
