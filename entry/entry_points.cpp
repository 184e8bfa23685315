/*
 * Turns the catalogue into the plug-in's exported tables and factories. The identifier tables list
 * every catalogue row, while the factory declarations and construct switches come from the served
 * catalogue only, so an identifier that is listed but not served constructs to null. A load-time
 * constructor publishes the generator version. Objects handed out by a construct function go back
 * through the matching destroy function.
 */
#include "entry/entry_points.hpp"

#include "entry/catalogue.hpp"
#include "entry/catalogue_select.hpp"
#include "entry/served_catalogue.hpp"
#include "host_interface/generator_version.hpp"

namespace ext = drim::dm::foundation::extension;

// Factories of the declared services, one per generated service unit.
#define DIAG_DECLARE_FACTORY(kind, id, ns, service)                                  \
  namespace zel::services::diag::ns {                                                \
  DIAG_IF_DID_##kind(ext::Extension_data_identifier* make_extension();) DIAG_IF_RID_ \
      ##kind(ext::Extension_routine_control* make_extension();)                      \
  }
// Each served row declares make_extension in its own namespace, returning the data or routine
// interface by the row's kind; the filter macros drop the other declaration.
DIAG_SERVED_CATALOGUE(DIAG_DECLARE_FACTORY)
#undef DIAG_DECLARE_FACTORY

namespace {

constexpr char generator_version_text[] = "KSN_UBR-1.4.8-KOBA1-TQ3-040_2";

#define DIAG_DID_ENTRY(kind, id, ns, service) DIAG_IF_DID_##kind(id, )
#define DIAG_RID_ENTRY(kind, id, ns, service) DIAG_IF_RID_##kind(id, )
// Each kept row expands to "id,", and a trailing comma is accepted in a braced initializer.
constexpr std::uint16_t did_table[] = {DIAG_CATALOGUE(DIAG_DID_ENTRY)};
constexpr std::uint16_t rid_table[] = {DIAG_CATALOGUE(DIAG_RID_ENTRY)};
#undef DIAG_DID_ENTRY
#undef DIAG_RID_ENTRY

// Adding or removing a catalogue row breaks the build until these counts are changed to match.
static_assert(sizeof(did_table) / sizeof(did_table[0]) == 102);
static_assert(sizeof(rid_table) / sizeof(rid_table[0]) == 26);

// The plug-in's only load-time code.
__attribute__((constructor)) void publish_generator_version() noexcept {
  // The text is a static array, so the stored pointer stays valid while the library is loaded.
  drim::com::runtime::generator_version = generator_version_text;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const std::uint16_t* get_did_info(std::uint16_t* count) {
  // The count pointer may be null, and then only the table is returned.
  if (count != nullptr) {
    *count = static_cast<std::uint16_t>(sizeof(did_table) / sizeof(did_table[0]));
  }
  return did_table;
}

__attribute__((visibility("default"))) const std::uint16_t* get_rid_info(std::uint16_t* count) {
  if (count != nullptr) {
    *count = static_cast<std::uint16_t>(sizeof(rid_table) / sizeof(rid_table[0]));
  }
  return rid_table;
}

__attribute__((visibility("default"))) ext::Extension_data_identifier* construct_extension_did(
    std::uint16_t did) {
  // A duplicated identifier among the served rows would give duplicate case labels and fail to
  // compile.
  switch (did) {
#define DIAG_DID_CASE(kind, id, ns, service) \
  DIAG_IF_DID_##kind(case id : return zel::services::diag::ns::make_extension();)
    DIAG_SERVED_CATALOGUE(DIAG_DID_CASE)
#undef DIAG_DID_CASE
    default:
      return nullptr;
  }
}

__attribute__((visibility("default"))) ext::Extension_routine_control* construct_extension_rid(
    std::uint16_t rid) {
  switch (rid) {
#define DIAG_RID_CASE(kind, id, ns, service) \
  DIAG_IF_RID_##kind(case id : return zel::services::diag::ns::make_extension();)
    DIAG_SERVED_CATALOGUE(DIAG_RID_CASE)
#undef DIAG_RID_CASE
    default:
      return nullptr;
  }
}

__attribute__((visibility("default"))) void destroy_extension_did(
    ext::Extension_data_identifier* extension) {
  // Deleting through the base pointer runs the derived destructor, because Extension's destructor
  // is virtual; a null pointer is a no-op.
  delete extension;
}

__attribute__((visibility("default"))) void destroy_extension_rid(
    ext::Extension_routine_control* extension) {
  delete extension;
}

}  // extern "C"
