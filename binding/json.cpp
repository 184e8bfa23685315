/*
 * Turns incident extra data into JSON: members become numbers or byte arrays, handles become
 * arrays, and each put keys its value by the current counter before advancing it, so call order
 * fixes positions.
 */
#include "binding/json.hpp"

namespace drim::com::json::serialization {

namespace detail {

nlohmann::json member_value(const members::Leaf_view& leaf) {
  if (leaf.kind == members::Kind::byte_array || leaf.kind == members::Kind::byte_vector) {
    nlohmann::json bytes = nlohmann::json::array();
    for (std::size_t k = 0; k < leaf.size; ++k) {
      bytes.push_back(leaf.data[k]);
    }
    return bytes;
  }
  return nlohmann::json(leaf.number);
}

nlohmann::json handles_value(const Handles& handles) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& handle : handles) {
    list.push_back(handle);
  }
  return list;
}

void Serialization_helper::put(nlohmann::json& data, const std::string& padding, const char* word,
                               nlohmann::json value) {
  // Position 7 with padding "00" gives "07"; padding no longer than the digits is ignored.
  std::string number = std::to_string(counter);
  if (padding.size() > number.size()) {
    number = padding.substr(0, padding.size() - number.size()) + number;
  }
  data[positioned_key(number, word)] = std::move(value);
  ++counter;
}

nlohmann::json& Serialization_helper::data_of(nlohmann::json& message) {
  // operator[] inserts a null when the key is absent; null or any non-object becomes an empty
  // object.
  nlohmann::json& data = message["2_data"];
  if (!data.is_object()) {
    data = nlohmann::json::object();
  }
  return data;
}

std::string get_json_dump(const nlohmann::json& j) {
  std::string text;
  try {
    // Strict handling throws on invalid UTF-8; the exception text then becomes the result.
    text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const std::exception& error) {
    const char* what = error.what();
    return what != nullptr ? std::string(what) : std::string();
  }
  return text;
}

}  // namespace detail

void Json_serializer::put(const members::Leaf_view& leaf) {
  // Unlike the helper's put, no padding is applied here.
  json[detail::positioned_key(std::to_string(counter), leaf.word)] = detail::member_value(leaf);
  ++counter;
}

}  // namespace drim::com::json::serialization
