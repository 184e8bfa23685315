#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/log/incident_json.hpp"
#include "binding/someip/members.hpp"
#include "host_interface/runtime_types.hpp"

// The JSON values of the extra data that goes with an incident (method
// arguments, method results, texts and found handles), each under a positioned
// key (json_key.hpp): its position counted from 1 (no leading zeros), an
// underscore and a type word. Objects are keyed in ascending byte order, so
// "10_uint8" sorts before "1_uint8". The words of the member kinds come from
// binding/someip/members.hpp. A method result is written by Json_serializer
// alone, as the response incident logs it; the text is made by json_dump.hpp.
namespace drim::com::json::serialization {

namespace detail {

// The JSON value of one single member: a number, or an array of the bytes.
nlohmann::json member_value(const members::Leaf_view& leaf);

}  // namespace detail

// Visitor that turns a method result into an object, one positioned key per
// member in the order the result's `visit` hands them over; a run gives one
// key per item. The words and values come from the member kinds.
struct Json_serializer {
  nlohmann::json json;
  std::uint64_t counter{1};

  template <typename T>
  void operator()(const T& member) {
    if constexpr (members::kind_of<T> == members::Kind::run) {
      members::for_each_leaf(*this, member);
    } else {
      put(members::view_of(member));
    }
  }

  // Sets the next positioned key to one single member.
  void put(const members::Leaf_view& leaf);

  // The same for the members of a whole result, given in their order: what
  // the response incident logs. Into a fresh object they are placed in the
  // byte order of their keys, which follows from the positions alone ("12_"
  // before "1_": a digit sorts before the underscore), each without a search.
  void put(const members::Leaf_view* leaves, std::size_t count);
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

using Handles = std::vector<vesk::com::runtime::Service_handle>;

// The word of one datum under "2_data" that is not a member kind.
template <typename T>
constexpr const char* data_word() {
  if constexpr (std::is_same_v<T, std::string> || is_c_text<T>) {
    return "string";
  } else if constexpr (std::is_same_v<T, std::map<std::string, std::string>>) {
    return "map";
  } else if constexpr (std::is_same_v<T, Handles>) {
    return "vector";
  } else if constexpr (Visitable<T>::value) {
    return "generated_type";
  } else {
    static_assert(!std::is_same_v<T, T>, "no JSON word for this datum type");
    return "";
  }
}

nlohmann::json handles_value(const Handles& handles);

// The JSON value of one datum under "2_data" that is not a member kind.
template <typename T>
nlohmann::json data_value(const T& value) {
  if constexpr (is_c_text<T>) {
    const char* text = value;
    return nlohmann::json(text != nullptr ? text : "");
  } else if constexpr (std::is_same_v<T, Handles>) {
    return handles_value(value);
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

  // Sets one positioned key of `data` to the JSON of `value` (a run of
  // arguments takes one key per item). When `padding` is longer than the
  // position's digits, the key's number is the padding with its last
  // characters replaced by the digits ("000" and position 7 give "007").
  template <typename T>
  void serialize_args_impl(nlohmann::json& data, const std::string& padding, const T& value) {
    using Value = Datum<T>;
    if constexpr (members::kind_of<Value> == members::Kind::run) {
      for (const auto& item : value.items) {
        serialize_args_impl(data, padding, item);
      }
    } else if constexpr (members::is_leaf<Value>) {
      put(data, padding, members::word<Value>(), member_value(members::view_of(value)));
    } else {
      put(data, padding, data_word<Value>(), data_value<Value>(value));
    }
  }

  // Adds each argument in order under the "2_data" member of `message`,
  // creating that member on the first one; with no argument nothing is added.
  template <typename... Args>
  void serialize_additional_args(nlohmann::json& message, Args&&... args) {
    (serialize_args_impl(data_of(message), std::string(), args), ...);
  }

  // Sets the next positioned key of `data`, with this word, to `value`.
  void put(nlohmann::json& data, const std::string& padding, const char* word,
           nlohmann::json value);

  // The "2_data" object of a message, created when absent.
  static nlohmann::json& data_of(nlohmann::json& message);
};

}  // namespace detail
}  // namespace drim::com::json::serialization
