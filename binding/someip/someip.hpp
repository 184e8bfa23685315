#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/someip/byte_order.hpp"
#include "binding/someip/members.hpp"

// SOME/IP payload encoding of the service methods: the settings record, the
// byte-order and length-field primitives, a bounded read buffer, and the writer
// and reader of every element kind the services exchange (unsigned integers,
// fixed byte arrays, byte vectors, strings and the meta-information map).

namespace drim::com::someip::serialization {

// Settings of one service's payloads. Every service uses the same values
// (`service_serialization_properties`).
struct Serialization_properties {
  std::uint64_t reserved;         // 0; read by no operation
  std::uint32_t wire_byte_order;  // 4321 big-endian, 1234 little-endian
  std::uint32_t reserved_2;       // 1; read by no operation
  std::uint64_t array_length_field_size;
  std::uint64_t string_length_field_size;
  std::uint64_t struct_length_field_size;
};

inline constexpr Serialization_properties service_serialization_properties{0, 4321, 1, 4, 4, 4};

// Exception texts of the payload codec.
namespace messages {
inline constexpr const char* read_beyond_end = "Read beyond the end of the data buffer";
inline constexpr const char* null_destination = "destination cannot be NULL";
inline constexpr const char* record_smaller_than_expected =
    "Violation of [PRS_SOMEIP_00900]: Record length provided by sender is smaller than expected. "
    "This is possibly due to a mismatch between the data models of sender and receiver.";
inline constexpr const char* record_length_too_small =
    "Violation of [PRS_SOMEIP_00900]: Record length given by sender is too small. "
    "This is possibly due to a mismatch between the data models of sender and receiver.";
inline constexpr const char* size_overflow = "Deserialization detected std::size_t overflow.";
inline constexpr const char* invalid_end_position =
    "Deserialization calculated invalid end position.";
inline constexpr const char* length_does_not_fit =
    "Calculated record length does not fit into configured length field";
inline constexpr const char* invalid_length_field_size = "Invalid value for length field size.";
inline constexpr const char* string_without_length_field =
    "Dynamic strings must have a length field. Violation of PRS_SOMEIP_00089!";
inline constexpr const char* vector_without_length_field =
    "Vectors must have a length field that deserializer can also deserialize it. "
    "Violation of PRS_SOMEIP_00376 & PRS_SOMEIP_00107!";
}  // namespace messages

}  // namespace drim::com::someip::serialization

namespace drim::com {

// Bounded reader over a contiguous byte container it does not own (the container
// must outlive the reader and stay unchanged). The cursor is kept as an offset
// that never passes the container's end; every read is checked against the
// bytes left before anything is copied or moved.
template <typename Container>
class Read_buffer {
 public:
  explicit Read_buffer(const Container& container) noexcept : container_(&container) {}
  Read_buffer(Container&&) = delete;  // would read from a destroyed temporary

  // Copies `n` bytes to `destination` and moves past them.
  void read_bytes(std::size_t n, std::uint8_t* destination) {
    if (destination == nullptr) {
      throw std::invalid_argument(someip::serialization::messages::null_destination);
    }
    throw_if_out_of_range(n);
    if (n > 0) {
      std::memcpy(destination, container_->data() + cursor_, n);
      cursor_ += n;
    }
  }

  void read_byte(std::uint8_t* destination) {
    if (destination == nullptr) {
      throw std::invalid_argument(someip::serialization::messages::null_destination);
    }
    throw_if_out_of_range(1);
    *destination = container_->data()[cursor_];
    ++cursor_;
  }

  // The next byte, as the byte-order readers take them; throws as read_byte does.
  std::uint8_t next_byte() {
    std::uint8_t byte = 0;
    read_byte(&byte);
    return byte;
  }

  // Throws when fewer than `n` bytes are left; moves nothing.
  void throw_if_out_of_range(std::size_t n) const {
    if (n > remaining()) {
      throw std::out_of_range(someip::serialization::messages::read_beyond_end);
    }
  }

  // Moves past `n` bytes without reading them.
  void skip(std::size_t n) {
    throw_if_out_of_range(n);
    cursor_ += n;
  }

  std::size_t remaining() const noexcept { return container_->size() - cursor_; }
  std::size_t offset() const noexcept { return cursor_; }
  std::size_t size() const noexcept { return container_->size(); }

 private:
  const Container* container_;
  std::size_t cursor_{0};
};

extern template class Read_buffer<std::vector<std::uint8_t>>;

}  // namespace drim::com

namespace drim::com::someip::serialization {

// Appends a length field of `size` bytes (0, 1, 2 or 4) holding `value`.
void serialize_length_field_dispatch(std::size_t size, std::size_t value,
                                     std::vector<std::uint8_t>& output,
                                     const Serialization_properties& properties);

// Reads a length field of `size` bytes (1, 2 or 4) through the buffer's one-byte read.
template <typename Container>
std::uint32_t deserialize_length_field_dispatch(std::size_t size, Read_buffer<Container>& buffer,
                                                const Serialization_properties& properties) {
  const auto next_byte = [&buffer] { return buffer.next_byte(); };
  const byte_order::Byte_order wire = byte_order::wire_order_of(properties.wire_byte_order);
  switch (size) {
    case 1:
      return byte_order::read_value<std::uint8_t>(next_byte, wire);
    case 2:
      return byte_order::read_value<std::uint16_t>(next_byte, wire);
    case 4:
      return byte_order::read_value<std::uint32_t>(next_byte, wire);
    default:
      throw std::invalid_argument(messages::invalid_length_field_size);
  }
}

// Appends `length` bytes from the buffer to `output` (which is not cleared).
// The length comes from the sender: it is checked against the bytes left before
// anything is allocated or read, so a failed call appends nothing.
template <typename Container>
void deserialize_dispatch(Read_buffer<Container>& buffer, std::vector<std::uint8_t>& output,
                          const Serialization_properties& /*properties*/, std::size_t length) {
  const std::size_t start = buffer.offset();
  if (length > std::numeric_limits<std::size_t>::max() - start) {
    throw std::overflow_error(messages::size_overflow);
  }
  if (start + length > buffer.size()) {
    throw std::out_of_range(messages::invalid_end_position);
  }
  if (length == 0) {
    return;
  }
  const std::size_t old_size = output.size();
  output.resize(old_size + length);
  buffer.read_bytes(length, output.data() + old_size);
}

// The reader over response bytes is compiled once, in someip.cpp.
extern template std::uint32_t deserialize_length_field_dispatch(
    std::size_t, Read_buffer<std::vector<std::uint8_t>>&, const Serialization_properties&);
extern template void deserialize_dispatch(Read_buffer<std::vector<std::uint8_t>>&,
                                          std::vector<std::uint8_t>&,
                                          const Serialization_properties&, std::size_t);

// Writes payload elements to the end of a caller's byte vector; never clears it.
class Serializer {
 public:
  explicit Serializer(std::vector<std::uint8_t>& output) noexcept : output_(&output) {}

  std::vector<std::uint8_t>& output() noexcept { return *output_; }

  // Meta-information map: the byte count of all entries as a length field, then
  // each entry in ascending key order as two strings (key, value).
  void serialize(const std::map<std::string, std::string>& map,
                 const Serialization_properties& properties);

  // A string: its byte count as a length field, then its bytes without terminator.
  void serialize(const std::string& text, const Serialization_properties& properties);

  // Unsigned integers: raw, in the wire byte order, without length field.
  void serialize(std::uint8_t value, const Serialization_properties& properties) {
    write_integer(value, properties);
  }
  void serialize(std::uint16_t value, const Serialization_properties& properties) {
    write_integer(value, properties);
  }
  void serialize(std::uint32_t value, const Serialization_properties& properties) {
    write_integer(value, properties);
  }

  // Fixed byte array: a length field holding N, then the N bytes.
  template <std::size_t N>
  void serialize(const std::array<std::uint8_t, N>& bytes,
                 const Serialization_properties& properties) {
    serialize_length_field_dispatch(static_cast<std::size_t>(properties.array_length_field_size), N,
                                    *output_, properties);
    output_->insert(output_->end(), bytes.begin(), bytes.end());
  }

  // Byte vector: a length field holding its size, then its bytes. A vector needs
  // a length field for the receiver to find its end.
  void serialize(const std::vector<std::uint8_t>& bytes,
                 const Serialization_properties& properties);

 private:
  // Room for `count` more bytes, keeping the vector's geometric growth.
  void reserve_for(std::size_t count);

  template <typename T>
  void write_integer(T value, const Serialization_properties& properties) {
    byte_order::write_value(
        value, [this](std::uint8_t byte) { output_->push_back(byte); },
        byte_order::wire_order_of(properties.wire_byte_order));
  }

  std::vector<std::uint8_t>* output_;
};

// Writes the arguments in order, each by the rule of its kind; a request
// payload is serialize_all(serializer, properties, meta_info, arguments...).
template <typename... Args>
void serialize_all(Serializer& serializer, const Serialization_properties& properties,
                   const Args&... args) {
  (serializer.serialize(args, properties), ...);
}

// Reads payload elements from a response's bytes. Its base is the bounded
// reader, so the object is passed wherever a Read_buffer is expected.
class Deserializer : public Read_buffer<std::vector<std::uint8_t>> {
 public:
  explicit Deserializer(const std::vector<std::uint8_t>& bytes) noexcept : Read_buffer(bytes) {}
  Deserializer(std::vector<std::uint8_t>&&) = delete;

  // Unsigned integers: raw, in the wire byte order; every byte checked.
  void deserialize(std::uint8_t& value, const Serialization_properties& properties) {
    read_integer(value, properties);
  }
  void deserialize(std::uint16_t& value, const Serialization_properties& properties) {
    read_integer(value, properties);
  }
  void deserialize(std::uint32_t& value, const Serialization_properties& properties) {
    read_integer(value, properties);
  }

  // Fixed byte array behind a length field L: L must be at least N; the first N
  // bytes are the array, the L - N bytes after them are skipped.
  template <std::size_t N>
  void deserialize(std::array<std::uint8_t, N>& bytes, const Serialization_properties& properties) {
    const std::uint32_t length = read_length_field(properties);
    if (length < N) {
      throw std::out_of_range(messages::record_smaller_than_expected);
    }
    const std::size_t start = offset();
    if constexpr (N > 0) {
      read_bytes(N, bytes.data());
    }
    finish_record(start, length);
  }

  // Byte vector behind a length field L: exactly L bytes, appended to `bytes`.
  void deserialize(std::vector<std::uint8_t>& bytes, const Serialization_properties& properties);

 private:
  template <typename T>
  void read_integer(T& value, const Serialization_properties& properties) {
    value = byte_order::read_value<T>([this] { return next_byte(); },
                                      byte_order::wire_order_of(properties.wire_byte_order));
  }

  std::uint32_t read_length_field(const Serialization_properties& properties);

  // A record read from `start` must not have taken more than `length` bytes; the
  // bytes it did not take, up to `length`, are skipped.
  void finish_record(std::size_t start, std::uint32_t length);
};

// Writes one single member by the rule of its kind.
class Member_encoder {
 public:
  Member_encoder(Serializer& serializer, const Serialization_properties& properties) noexcept
      : serializer_(&serializer), properties_(&properties) {}

  template <typename T>
  void operator()(const T& member) {
    static_assert(members::is_leaf<T>, "not a member kind");
    serializer_->serialize(member, *properties_);
  }

 private:
  Serializer* serializer_;
  const Serialization_properties* properties_;
};

// Reads one single member by the rule of its kind.
class Member_decoder {
 public:
  Member_decoder(Deserializer& deserializer, const Serialization_properties& properties) noexcept
      : deserializer_(&deserializer), properties_(&properties) {}

  template <typename T>
  void operator()(T& member) {
    static_assert(members::is_leaf<T>, "not a member kind");
    deserializer_->deserialize(member, *properties_);
  }

 private:
  Deserializer* deserializer_;
  const Serialization_properties* properties_;
};

// Writes the members of a record (DIAG_MEMBERS) or the elements of a tuple in
// declaration order, runs member by member.
template <typename Record>
void serialize_members(
    Serializer& serializer, const Record& record,
    const Serialization_properties& properties = service_serialization_properties) {
  Member_encoder encoder(serializer, properties);
  members::visit_leaves(record, encoder);
}

}  // namespace drim::com::someip::serialization
