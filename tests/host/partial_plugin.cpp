// A library with four of the six entry points: the destroy functions are
// missing, so the host program must refuse it as a plug-in.
#include "entry/entry_points.hpp"

extern "C" {

const std::uint16_t* get_did_info(std::uint16_t* count) {
  *count = 0;
  return nullptr;
}

const std::uint16_t* get_rid_info(std::uint16_t* count) {
  *count = 0;
  return nullptr;
}

drim::dm::foundation::extension::Extension_data_identifier* construct_extension_did(
    std::uint16_t /*did*/) {
  return nullptr;
}

drim::dm::foundation::extension::Extension_routine_control* construct_extension_rid(
    std::uint16_t /*rid*/) {
  return nullptr;
}
}
