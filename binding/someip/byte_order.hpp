#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The one place where multi-byte values meet a byte order: the SOME/IP payload
// codec (integers and length fields in the settings' wire order) and the UDS
// record codec (big-endian) both write and read their values through here.
namespace drim::com::byte_order {

enum class Byte_order : std::uint32_t { little_endian = 1234, big_endian = 4321 };

// The order in which this machine keeps multi-byte values in memory.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
inline constexpr Byte_order host_byte_order = Byte_order::little_endian;
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline constexpr Byte_order host_byte_order = Byte_order::big_endian;
#else
#error "unsupported byte order"
#endif

// Byte order named by a settings record's `wire_byte_order`: 1234 is little-endian,
// anything else big-endian.
constexpr Byte_order wire_order_of(std::uint32_t wire_byte_order) noexcept {
  return wire_byte_order == static_cast<std::uint32_t>(Byte_order::little_endian)
             ? Byte_order::little_endian
             : Byte_order::big_endian;
}

// Hands the bytes of `value` to `sink` (called with one std::uint8_t at a time):
// in memory order when the wire and host orders are equal, in reverse memory
// order when they differ.
template <typename T, typename Sink>
void write_to_container(T value, Sink&& sink, Byte_order wire, Byte_order host) {
  static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "unsigned integers only");
  std::array<std::uint8_t, sizeof(T)> memory{};
  std::memcpy(memory.data(), &value, sizeof(T));
  if (wire == host) {
    for (std::size_t k = 0; k < sizeof(T); ++k) {
      sink(memory[k]);
    }
  } else {
    for (std::size_t k = sizeof(T); k-- > 0;) {
      sink(memory[k]);
    }
  }
}

// The reverse of write_to_container: takes sizeof(T) bytes from `source` (a
// callable returning the next std::uint8_t, which throws when none is left) and
// stores them in memory order when the orders are equal, reversed otherwise.
// `value` changes only once every byte has been taken.
template <typename T, typename Source>
void read_from_container(T& value, Source&& source, Byte_order wire, Byte_order host) {
  static_assert(std::is_integral_v<T> && std::is_unsigned_v<T>, "unsigned integers only");
  std::array<std::uint8_t, sizeof(T)> memory{};
  if (wire == host) {
    for (std::size_t k = 0; k < sizeof(T); ++k) {
      memory[k] = source();
    }
  } else {
    for (std::size_t k = sizeof(T); k-- > 0;) {
      memory[k] = source();
    }
  }
  std::memcpy(&value, memory.data(), sizeof(T));
}

// An unsigned value written in the given order on this machine.
template <typename T, typename Sink>
void write_value(T value, Sink&& sink, Byte_order order) {
  write_to_container(value, sink, order, host_byte_order);
}

// An unsigned value read in the given order on this machine.
template <typename T, typename Source>
T read_value(Source&& source, Byte_order order) {
  T value{};
  read_from_container(value, source, order, host_byte_order);
  return value;
}

}  // namespace drim::com::byte_order
