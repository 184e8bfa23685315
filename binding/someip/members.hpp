#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <vector>

// The kinds of member a record may hold (a method result, or the Start
// arguments of a routine), in one place. The SOME/IP codec, the UDS record
// writer, the incident JSON, the Start-argument reader and the request log all
// take their rules from this list:
//
//   kind          C++ type                      JSON word
//   uint8         std::uint8_t                  "uint8"
//   uint16        std::uint16_t                 "uint16"
//   uint32        std::uint32_t                 "uint32"
//   byte array    std::array<std::uint8_t, N>   "array"
//   byte vector   std::vector<std::uint8_t>     "vector"
//   run           Run<T, N>: N consecutive members of one of the kinds above
//
// A run stands for N members of its own, at N consecutive positions: every
// codec hands its items over one by one, as if they were declared one by one.
namespace drim::com::members {

template <typename T, std::size_t N>
struct Run {
  std::array<T, N> items{};
};

enum class Kind { uint8, uint16, uint32, byte_array, byte_vector, run, unsupported };

namespace detail {
template <typename T>
struct kind_of : std::integral_constant<Kind, Kind::unsupported> {};
template <>
struct kind_of<std::uint8_t> : std::integral_constant<Kind, Kind::uint8> {};
template <>
struct kind_of<std::uint16_t> : std::integral_constant<Kind, Kind::uint16> {};
template <>
struct kind_of<std::uint32_t> : std::integral_constant<Kind, Kind::uint32> {};
template <std::size_t N>
struct kind_of<std::array<std::uint8_t, N>> : std::integral_constant<Kind, Kind::byte_array> {};
template <>
struct kind_of<std::vector<std::uint8_t>> : std::integral_constant<Kind, Kind::byte_vector> {};
template <typename T, std::size_t N>
struct kind_of<Run<T, N>>
    : std::integral_constant<Kind, (N > 0 && kind_of<T>::value != Kind::unsupported &&
                                    kind_of<T>::value != Kind::run)
                                       ? Kind::run
                                       : Kind::unsupported> {};
}  // namespace detail

template <typename T>
inline constexpr Kind kind_of =
    detail::kind_of<std::remove_cv_t<std::remove_reference_t<T>>>::value;

template <typename T>
inline constexpr bool is_member = kind_of<T> != Kind::unsupported;

// A single member (not a run).
template <typename T>
inline constexpr bool is_leaf = is_member<T>&& kind_of<T> != Kind::run;

template <typename T>
inline constexpr bool is_integer =
    kind_of<T> == Kind::uint8 || kind_of<T> == Kind::uint16 || kind_of<T> == Kind::uint32;

template <typename T>
inline constexpr bool is_bytes = kind_of<T> == Kind::byte_array || kind_of<T> == Kind::byte_vector;

// The JSON word of a single member.
template <typename T>
constexpr const char* word() {
  constexpr Kind kind = kind_of<T>;
  static_assert(kind != Kind::run && kind != Kind::unsupported, "a run has no word of its own");
  if constexpr (kind == Kind::uint8) {
    return "uint8";
  } else if constexpr (kind == Kind::uint16) {
    return "uint16";
  } else if constexpr (kind == Kind::uint32) {
    return "uint32";
  } else if constexpr (kind == Kind::byte_array) {
    return "array";
  } else {
    return "vector";
  }
}

// A read-only view of one single member, for the parts of the codecs that are
// compiled once rather than for every member type.
struct Leaf_view {
  Kind kind;
  const char* word;
  std::uint32_t number;      // integers
  const std::uint8_t* data;  // byte arrays and vectors
  std::size_t size;
};

template <typename T>
Leaf_view view_of(const T& leaf) noexcept {
  static_assert(is_leaf<T>, "a view is of a single member");
  if constexpr (is_integer<T>) {
    return Leaf_view{kind_of<T>, word<T>(), leaf, nullptr, 0};
  } else {
    return Leaf_view{kind_of<T>, word<T>(), 0, leaf.data(), leaf.size()};
  }
}

// Calls visitor(leaf) once per single member: a run hands over its items in
// order. Members of unsupported types are skipped here; the declaration of a
// service rejects them with one readable message (DIAG_CHECK_RECORD).
template <typename Visitor, typename T>
void for_each_leaf(Visitor& visitor, T& member) {
  if constexpr (kind_of<T> == Kind::run) {
    for (auto& item : member.items) {
      visitor(item);
    }
  } else if constexpr (is_leaf<T>) {
    visitor(member);
  }
}

// Visits every single member of a record (anything with DIAG_MEMBERS), in
// declaration order, runs flattened.
template <typename Record, typename Visitor>
void visit_leaves(Record& record, Visitor& visitor) {
  auto each = [&visitor](auto& member) { for_each_leaf(visitor, member); };
  record.visit(each);
}

// The same over the elements of a tuple (Start arguments).
template <typename... Ts, typename Visitor>
void visit_leaves(std::tuple<Ts...>& values, Visitor& visitor) {
  std::apply([&](Ts&... value) { (for_each_leaf(visitor, value), ...); }, values);
}
template <typename... Ts, typename Visitor>
void visit_leaves(const std::tuple<Ts...>& values, Visitor& visitor) {
  std::apply([&](const Ts&... value) { (for_each_leaf(visitor, value), ...); }, values);
}

// Every member type of a list is one of the kinds above.
template <typename List>
struct all_members;
template <typename... Ts>
struct all_members<std::tuple<Ts...>> : std::bool_constant<(is_member<Ts> && ...)> {};

template <typename T, typename = void>
struct has_member_types : std::false_type {};
template <typename T>
struct has_member_types<T, std::void_t<typename T::member_types>> : std::true_type {};

// A record: declared with DIAG_MEMBERS, every member of a supported kind.
template <typename T>
constexpr bool is_record() {
  if constexpr (has_member_types<T>::value) {
    return all_members<typename T::member_types>::value;
  } else {
    return false;
  }
}

// How many single members a member type holds: a run its items, any other
// supported kind one.
template <typename T>
constexpr std::size_t leaves_in() {
  if constexpr (kind_of<T> == Kind::run) {
    return std::tuple_size_v<decltype(T::items)>;
  } else {
    return is_leaf<T> ? 1 : 0;
  }
}
template <typename List>
struct leaf_total;
template <typename... Ts>
struct leaf_total<std::tuple<Ts...>>
    : std::integral_constant<std::size_t, (std::size_t{0} + ... + leaves_in<Ts>())> {};

// How many single members a record holds, known from its member types; 0 for
// a type that does not list them.
template <typename T>
constexpr std::size_t leaf_count() {
  if constexpr (has_member_types<T>::value) {
    return leaf_total<typename T::member_types>::value;
  } else {
    return 0;
  }
}

// An argument list: a std::tuple whose elements are of supported kinds.
template <typename T>
struct is_argument_list : std::false_type {};
template <typename... Ts>
struct is_argument_list<std::tuple<Ts...>> : all_members<std::tuple<Ts...>> {};

namespace detail {
template <typename Visitor, typename... Members>
void visit_each(Visitor& visitor, Members&... members) {
  (visitor(members), ...);
}
}  // namespace detail

// The record with no member.
struct Empty {
  using member_types = std::tuple<>;
  template <typename Visitor>
  void visit(Visitor& /*visitor*/) const {}
};

}  // namespace drim::com::members

// Inside a record, after its members: DIAG_MEMBERS(member_1, member_2, ...)
// gives it `visit`, which calls the visitor once per member in declaration
// order, and the list of its member types that the declaration checks.
#define DIAG_MEMBERS(...)                                           \
  using member_types = decltype(std::make_tuple(__VA_ARGS__));      \
  template <typename Visitor>                                       \
  void visit(Visitor& visitor) {                                    \
    ::drim::com::members::detail::visit_each(visitor, __VA_ARGS__); \
  }                                                                 \
  template <typename Visitor>                                       \
  void visit(Visitor& visitor) const {                              \
    ::drim::com::members::detail::visit_each(visitor, __VA_ARGS__); \
  }
