#include "binding/log/json.hpp"

#include <string_view>

#include "binding/log/json_key.hpp"

namespace drim::com::json::serialization {

namespace detail {

namespace {

using Object = nlohmann::json::object_t;

// Sets `key` of `json` to `value`, as operator[] followed by assignment does
// (a null value becomes an object first).
void set(nlohmann::json& json, std::string key, nlohmann::json value) {
  if (json.is_null()) {
    json = Object();
  }
  if (!json.is_object()) {
    // The library's own refusal, with its own text.
    json[key] = std::move(value);
    return;
  }
  json.get_ref<Object&>().insert_or_assign(std::move(key), std::move(value));
}

}  // namespace

nlohmann::json member_value(const members::Leaf_view& leaf) {
  if (leaf.kind == members::Kind::byte_array || leaf.kind == members::Kind::byte_vector) {
    if (leaf.size == 0) {
      return nlohmann::json::array();
    }
    return nlohmann::json(nlohmann::json::array_t(leaf.data, leaf.data + leaf.size));
  }
  return nlohmann::json(leaf.number);
}

nlohmann::json handles_value(const Handles& handles) {
  nlohmann::json::array_t list;
  list.reserve(handles.size());
  for (const auto& handle : handles) {
    list.emplace_back(handle);
  }
  return nlohmann::json(std::move(list));
}

void Serialization_helper::put(nlohmann::json& data, const std::string& padding, const char* word,
                               nlohmann::json value) {
  set(data, positioned_key(counter, padding, word), std::move(value));
  ++counter;
}

nlohmann::json& Serialization_helper::data_of(nlohmann::json& message) {
  nlohmann::json& data = message["2_data"];
  if (!data.is_object()) {
    data = nlohmann::json::object();
  }
  return data;
}

}  // namespace detail

void Json_serializer::put(const members::Leaf_view& leaf) {
  detail::set(json, detail::positioned_key(counter, {}, leaf.word), detail::member_value(leaf));
  ++counter;
}

namespace {

// Calls visit(position) for the positions first..count in the byte order of
// their keys: below one position come first the positions it prefixes, then
// itself.
template <typename Visit>
void in_key_order(std::uint64_t position, std::uint64_t count, Visit& visit) {
  for (std::uint64_t digit = 0; digit < 10; ++digit) {
    const std::uint64_t longer = position * 10 + digit;
    if (longer > count) {
      break;
    }
    in_key_order(longer, count, visit);
  }
  visit(position);
}

}  // namespace

void Json_serializer::put(const members::Leaf_view* leaves, std::size_t count) {
  if (json.is_null()) {
    json = nlohmann::json::object();
  }
  if (!json.is_object() || !json.empty() || counter != 1) {
    // Not a fresh object: one key at a time, each where it belongs.
    for (std::size_t k = 0; k < count; ++k) {
      put(leaves[k]);
    }
    return;
  }
  // A fresh object takes the keys of the positions 1..count in their byte
  // order, each at the end, where no search is needed.
  auto& members = json.get_ref<nlohmann::json::object_t&>();
  auto place = [leaves, &members](std::uint64_t position) {
    const members::Leaf_view& leaf = leaves[position - 1];
    members.emplace_hint(members.end(), detail::positioned_key(position, {}, leaf.word),
                         detail::member_value(leaf));
  };
  for (std::uint64_t first = 1; first < 10 && first <= count; ++first) {
    in_key_order(first, count, place);
  }
  counter += count;
}

}  // namespace drim::com::json::serialization
