#include "binding/log/json_release.hpp"

namespace drim::com::json::serialization::detail {

namespace {

using Object = nlohmann::json::object_t;

// Below this depth the library tears the rest of a tree apart by itself.
constexpr int release_depth = 16;

void release_at(nlohmann::json& j, int depth) noexcept {
  if (depth == release_depth) {
    return;
  }
  if (j.is_array()) {
    auto& items = j.get_ref<nlohmann::json::array_t&>();
    for (auto& item : items) {
      if (item.is_structured()) {
        release_at(item, depth + 1);
      }
    }
    items.clear();
  } else if (j.is_object()) {
    auto& members = j.get_ref<Object&>();
    for (auto& member : members) {
      if (member.second.is_structured()) {
        release_at(member.second, depth + 1);
      }
    }
    members.clear();
  }
}

}  // namespace

void release(nlohmann::json& j) noexcept { release_at(j, 0); }

}  // namespace drim::com::json::serialization::detail
