#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "entry/entry_points.hpp"
#include "host/type_name.hpp"

namespace diag::host {

class Plugin_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A loaded plug-in with its six entry points resolved; unloads when destroyed.
class Plugin {
 public:
  // Throws Plugin_error when the library cannot be loaded or lacks an entry point.
  explicit Plugin(const std::string& path);
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;
  ~Plugin();

  Get_info_fn get_did_info{};
  Get_info_fn get_rid_info{};
  Construct_did_fn construct_extension_did{};
  Construct_rid_fn construct_extension_rid{};
  Destroy_did_fn destroy_extension_did{};
  Destroy_rid_fn destroy_extension_rid{};

  // Extension objects owned through the entry point that destroys them; empty
  // for an identifier the plug-in does not serve.
  using Owned_did =
      std::unique_ptr<drim::dm::foundation::extension::Extension_data_identifier, Destroy_did_fn>;
  using Owned_rid =
      std::unique_ptr<drim::dm::foundation::extension::Extension_routine_control, Destroy_rid_fn>;
  Owned_did construct_did(std::uint16_t did) const {
    return Owned_did(construct_extension_did(did), destroy_extension_did);
  }
  Owned_rid construct_rid(std::uint16_t rid) const {
    return Owned_rid(construct_extension_rid(rid), destroy_extension_rid);
  }

 private:
  void* handle_{};
};

// The plug-in in lib/ beside the program's bin/ folder: the one built with it,
// or the installed one.
std::string default_plugin_path();

}  // namespace diag::host
