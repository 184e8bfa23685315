#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/someip/byte_order.hpp"
#include "binding/someip/members.hpp"

// Big-endian codec for the UDS records exchanged with the diagnostic manager.
namespace drim::dm::foundation::extension {

namespace detail {
template <typename T>
constexpr bool is_record_integer =
    std::is_integral_v<T> && !std::is_same_v<T, bool> &&
    (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
}  // namespace detail

// Appends values to a response record, most significant byte first, with no
// length fields or padding. Never clears the record.
class Serialize {
 public:
  explicit Serialize(std::vector<std::uint8_t>& record) noexcept : record_(&record) {}

  template <typename T, std::enable_if_t<detail::is_record_integer<T>, int> = 0>
  void write_value(const T& value) {
    using U = std::make_unsigned_t<T>;
    drim::com::byte_order::write_value(
        static_cast<U>(value), [this](std::uint8_t byte) { record_->push_back(byte); },
        drim::com::byte_order::Byte_order::big_endian);
  }

  // Appends every member of a generated result type in declaration order:
  // integers big-endian, byte arrays and byte vectors as their bytes, a run as
  // its members one after the other.
  template <typename Output>
  void serialize(const Output& output) {
    drim::com::members::visit_leaves(output, *this);
  }

  // One single member, by the rule of its kind.
  template <typename T>
  void operator()(const T& member) {
    if constexpr (drim::com::members::is_integer<T>) {
      write_value(member);
    } else {
      static_assert(drim::com::members::is_bytes<T>, "not a member kind");
      record_->insert(record_->end(), member.begin(), member.end());
    }
  }

 private:
  std::vector<std::uint8_t>* record_;
};

// A read past the end of a request record: the record is shorter than what
// the operation reads from it. The routines answer it with 0x13.
class Record_too_short : public std::out_of_range {
 public:
  Record_too_short() : std::out_of_range("Read beyond the end of the request record") {}
};

// Reads big-endian values from a copy of a request record, testing every byte
// against the end. A failed read changes neither the destination nor the position.
class Deserialize {
 public:
  Deserialize(std::vector<std::uint8_t> record,
              const std::map<std::string, std::string>& meta) noexcept
      : bytes(std::move(record)), meta_info(&meta) {}

  // Throws Record_too_short when fewer than sizeof(T) bytes are left.
  template <typename T, std::enable_if_t<detail::is_record_integer<T>, int> = 0>
  void deserialize(T& value) {
    using U = std::make_unsigned_t<T>;
    // Index arithmetic in size_t: no 32-bit wrap-around past the end.
    std::size_t next = position;
    const U bits = drim::com::byte_order::read_value<U>(
        [this, &next] {
          if (next >= bytes.size()) {
            throw Record_too_short();
          }
          return bytes[next++];
        },
        drim::com::byte_order::Byte_order::big_endian);
    value = static_cast<T>(bits);
    position += static_cast<std::uint32_t>(sizeof(T));
  }

  std::size_t remaining() const noexcept {
    return position < bytes.size() ? bytes.size() - position : 0;
  }

  std::vector<std::uint8_t> bytes;
  const std::map<std::string, std::string>* meta_info;
  std::uint32_t position{0};
};

}  // namespace drim::dm::foundation::extension
