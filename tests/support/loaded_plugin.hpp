#pragma once

#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "entry/entry_points.hpp"

namespace diag::test {

// The built plug-in, loaded with dlopen as the diagnostic manager loads it.
class Loaded_plugin {
 public:
  Loaded_plugin() : handle_(dlopen(DIAG_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) {
      throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
    }
    get_did_info = symbol<Get_info_fn>("get_did_info");
    get_rid_info = symbol<Get_info_fn>("get_rid_info");
    construct_extension_did = symbol<Construct_did_fn>("construct_extension_did");
    construct_extension_rid = symbol<Construct_rid_fn>("construct_extension_rid");
    destroy_extension_did = symbol<Destroy_did_fn>("destroy_extension_did");
    destroy_extension_rid = symbol<Destroy_rid_fn>("destroy_extension_rid");
  }
  Loaded_plugin(const Loaded_plugin&) = delete;
  Loaded_plugin& operator=(const Loaded_plugin&) = delete;
  ~Loaded_plugin() { dlclose(handle_); }

  Get_info_fn get_did_info{};
  Get_info_fn get_rid_info{};
  Construct_did_fn construct_extension_did{};
  Construct_rid_fn construct_extension_rid{};
  Destroy_did_fn destroy_extension_did{};
  Destroy_rid_fn destroy_extension_rid{};

 private:
  template <typename Fn>
  Fn symbol(const char* name) {
    void* address = dlsym(handle_, name);
    if (address == nullptr) {
      throw std::runtime_error(std::string("missing entry point ") + name);
    }
    return reinterpret_cast<Fn>(address);
  }

  void* handle_;
};

}  // namespace diag::test
