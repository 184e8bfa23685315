#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/incident_json.hpp"
#include "host_interface/runtime_types.hpp"

// JSON of the extra data that goes with an incident: method arguments, method
// results, texts and found handles, each under a positioned key made of its
// position counted from 1 (no leading zeros), an underscore and a type word.
// Objects are keyed in ascending byte order, so "10_uint8" sorts before "1_uint8".
namespace drim::com::json::serialization {

namespace detail {

template <typename T>
struct Byte_array : std::false_type {};
template <std::size_t N>
struct Byte_array<std::array<std::uint8_t, N>> : std::true_type {};

// The types a member of a method result may have, with their words.
template <typename T>
constexpr const char* member_word() {
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return "uint8";
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    return "uint16";
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return "uint32";
  } else if constexpr (Byte_array<T>::value) {
    return "array";
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>>) {
    return "vector";
  } else {
    static_assert(!std::is_same_v<T, T>, "no JSON word for this member type");
    return "";
  }
}

inline std::string positioned_key(const std::string& number, const char* word) {
  std::string key;
  key.reserve(number.size() + 1 + std::char_traits<char>::length(word));
  key += number;
  key += '_';
  key += word;
  return key;
}

}  // namespace detail

// Visitor that turns a method result into an object, one positioned key per
// member in the order the result's `visit` hands them over.
struct Json_serializer {
  nlohmann::json json;
  std::uint64_t counter{1};

  template <typename T>
  void operator()(const T& member) {
    constexpr const char* word = detail::member_word<T>();
    json[detail::positioned_key(std::to_string(counter), word)] = member;
    ++counter;
  }
};

namespace detail {

// A method result: any record whose `visit` accepts a Json_serializer.
template <typename T, typename = void>
struct Visitable : std::false_type {};
template <typename T>
struct Visitable<
    T, std::void_t<decltype(std::declval<const T&>().visit(std::declval<Json_serializer&>()))>>
    : std::true_type {};

template <typename T>
using Datum = std::remove_cv_t<std::remove_reference_t<T>>;

// A text handed as a character pointer or array, as exception texts are.
template <typename T>
constexpr bool is_c_text =
    std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>;

// The word of one datum under "2_data".
template <typename T>
constexpr const char* data_word() {
  if constexpr (std::is_same_v<T, std::string> || is_c_text<T>) {
    return "string";
  } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
    return "map";
  } else if constexpr (std::is_same_v<T, std::uint8_t>) {
    return "uint8";
  } else if constexpr (std::is_same_v<T, std::uint16_t>) {
    return "uint16";
  } else if constexpr (Byte_array<T>::value) {
    return "array";
  } else if constexpr (std::is_same_v<T, std::vector<std::uint8_t>> ||
                       std::is_same_v<T, std::vector<vesk::com::runtime::Service_handle>>) {
    return "vector";
  } else if constexpr (Visitable<T>::value) {
    return "generated_type";
  } else {
    static_assert(!std::is_same_v<T, T>, "no JSON word for this datum type");
    return "";
  }
}

// The JSON value of one datum under "2_data".
template <typename T>
nlohmann::json data_value(const T& value) {
  if constexpr (is_c_text<T>) {
    const char* text = value;
    return nlohmann::json(text != nullptr ? text : "");
  } else if constexpr (std::is_same_v<T, std::vector<vesk::com::runtime::Service_handle>>) {
    nlohmann::json handles = nlohmann::json::array();
    for (const auto& handle : value) {
      handles.push_back(handle);
    }
    return handles;
  } else if constexpr (Visitable<T>::value) {
    Json_serializer serializer;
    value.visit(serializer);
    return std::move(serializer.json);
  } else {
    return nlohmann::json(value);
  }
}

// Builds the positioned keys of method arguments and extra incident data; a
// new helper, counting from 1, is made for every message.
struct Serialization_helper {
  std::uint32_t counter{1};

  // Sets one positioned key of `data` to the JSON of `value`. When `padding` is
  // longer than the position's digits, the key's number is the padding with its
  // last characters replaced by the digits ("000" and position 7 give "007").
  template <typename T>
  void serialize_args_impl(nlohmann::json& data, const std::string& padding, const T& value) {
    using Value = Datum<T>;
    constexpr const char* word = data_word<Value>();
    std::string number = std::to_string(counter);
    if (padding.size() > number.size()) {
      number = padding.substr(0, padding.size() - number.size()) + number;
    }
    data[positioned_key(number, word)] = data_value<Value>(value);
    ++counter;
  }

  // Adds each argument in order under the "2_data" member of `message`,
  // creating that member on the first one; with no argument nothing is added.
  template <typename... Args>
  void serialize_additional_args(nlohmann::json& message, Args&&... args) {
    (add_datum(message, args), ...);
  }

 private:
  template <typename T>
  void add_datum(nlohmann::json& message, const T& value) {
    if (!message.contains("2_data")) {
      message["2_data"] = nlohmann::json::object();
    }
    serialize_args_impl(message["2_data"], std::string(), value);
  }
};

// The message text: compact JSON with ASCII escaping off and strict UTF-8
// handling. When dumping fails, the exception's text replaces the whole message
// (empty when it has none); an exception not derived from std::exception passes.
inline std::string get_json_dump(const nlohmann::json& j) {
  std::string text;
  try {
    text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
  } catch (const std::exception& error) {
    const char* what = error.what();
    return what != nullptr ? std::string(what) : std::string();
  }
  return text;
}

}  // namespace detail
}  // namespace drim::com::json::serialization
