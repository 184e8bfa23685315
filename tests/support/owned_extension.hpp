#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "foundation/extension.hpp"
#include "host/plugin.hpp"

// An extension object of the loaded plug-in, owned the way the host owns it:
// it goes back through the plug-in's own destroy entry point, which the owner
// carries from the plug-in that built the object.
namespace diag::test {

template <typename Interface>
struct Destroy_entry_point {
  void (*destroy)(Interface*) = nullptr;

  void operator()(Interface* extension) const { destroy(extension); }
};

template <typename Interface>
using Owned_extension = std::unique_ptr<Interface, Destroy_entry_point<Interface>>;

using Owned_did = Owned_extension<drim::dm::foundation::extension::Extension_data_identifier>;
using Owned_rid = Owned_extension<drim::dm::foundation::extension::Extension_routine_control>;

// The plug-in's extension for the identifier (empty where its factory builds
// none), built through its construct entry point.
template <typename Interface>
Owned_extension<Interface> owned_extension(const diag::host::Plugin& plugin, std::uint16_t id) {
  if constexpr (std::is_same_v<Interface,
                               drim::dm::foundation::extension::Extension_data_identifier>) {
    return Owned_extension<Interface>(plugin.construct_extension_did(id),
                                      Destroy_entry_point<Interface>{plugin.destroy_extension_did});
  } else {
    static_assert(
        std::is_same_v<Interface, drim::dm::foundation::extension::Extension_routine_control>,
        "an extension is of a data identifier or of a routine");
    return Owned_extension<Interface>(plugin.construct_extension_rid(id),
                                      Destroy_entry_point<Interface>{plugin.destroy_extension_rid});
  }
}

inline Owned_did owned_did(const diag::host::Plugin& plugin, std::uint16_t id) {
  return owned_extension<drim::dm::foundation::extension::Extension_data_identifier>(plugin, id);
}

inline Owned_rid owned_rid(const diag::host::Plugin& plugin, std::uint16_t id) {
  return owned_extension<drim::dm::foundation::extension::Extension_routine_control>(plugin, id);
}

}  // namespace diag::test
