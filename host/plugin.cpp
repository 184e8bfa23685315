/*
 * Loads a shared library and binds its six entry points by name into the Plugin's function-pointer
 * fields. If any entry point is missing, the library is closed again, so a failed construction
 * leaves nothing loaded. default_plugin_path finds the library relative to the running program.
 */
#include "host/plugin.hpp"

#include <dlfcn.h>

#include "host/install_layout.hpp"

namespace diag::host {

namespace {

template <typename Fn>
Fn resolve(void* handle, const char* name) {
  // NOLINTNEXTLINE(concurrency-mt-unsafe): the plug-in is loaded before any other thread runs.
  dlerror();
  void* symbol = dlsym(handle, name);
  // Any null result counts as a missing entry point; the earlier dlerror call only clears error
  // state left by previous dl calls.
  if (symbol == nullptr) {
    throw Plugin_error(std::string("plug-in lacks the entry point ") + name);
  }
  return reinterpret_cast<Fn>(symbol);
}

}  // namespace

// RTLD_NOW resolves every undefined symbol, including the host imports, before dlopen returns, so
// a mismatch fails here rather than at a later call.
Plugin::Plugin(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the plug-in is loaded before any other thread runs.
    const char* reason = dlerror();
    throw Plugin_error("cannot load plug-in " + path + ": " +
                       (reason != nullptr ? reason : "unknown error"));
  }
  try {
    get_did_info = resolve<Get_info_fn>(handle_, "get_did_info");
    get_rid_info = resolve<Get_info_fn>(handle_, "get_rid_info");
    construct_extension_did = resolve<Construct_did_fn>(handle_, "construct_extension_did");
    construct_extension_rid = resolve<Construct_rid_fn>(handle_, "construct_extension_rid");
    destroy_extension_did = resolve<Destroy_did_fn>(handle_, "destroy_extension_did");
    destroy_extension_rid = resolve<Destroy_rid_fn>(handle_, "destroy_extension_rid");
  } catch (...) {
    // The constructor has not completed, so the destructor will not run; the handle is closed here
    // before the Plugin_error is rethrown.
    dlclose(handle_);
    throw;
  }
}

Plugin::~Plugin() {
  if (handle_ != nullptr) {
    dlclose(handle_);
  }
}

std::string default_plugin_path() {
  return beside_program(DIAG_PLUGIN_IN_PREFIX, DIAG_DEFAULT_PLUGIN_PATH);
}

}  // namespace diag::host
