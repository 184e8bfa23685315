#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/hex.hpp"
#include "host_interface/runtime_types.hpp"

// Builders of the bytes a service call carries, as the wire has them: 32-bit
// length fields and values most significant byte first.
namespace diag::test {

using Bytes = std::vector<std::uint8_t>;

inline void append(Bytes& to, const Bytes& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// The parts one after the other.
inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& part : parts) {
    append(out, part);
  }
  return out;
}

// The first `size` bytes.
inline Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// `count` bytes counting up from `first` (past 0xFF they wrap to 0x00), so
// that a byte out of place shows.
inline Bytes counting(std::uint8_t first, std::size_t count) {
  Bytes bytes;
  bytes.reserve(count);
  for (std::size_t k = 0; k < count; ++k) {
    bytes.push_back(static_cast<std::uint8_t>(first + k));
  }
  return bytes;
}

// The bytes of a hex text, spaces allowed between the digits (as
// host/sample_answers.txt and the test tables write them). A text that is no
// good hex is a fault of the table that holds it: it throws, naming the text.
inline Bytes bytes_of(const std::string& hex) {
  diag::host::Decoded_hex decoded = diag::host::decode_hex(hex);
  if (!decoded.fault.empty()) {
    throw std::invalid_argument("bad hex \"" + hex + "\": " + decoded.fault);
  }
  return std::move(decoded.bytes);
}

inline Bytes big_endian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The 4-byte length field in front of an array, a vector, a text or a map.
inline Bytes length_field(std::uint32_t length) { return big_endian(length); }

// The bytes behind a length field that announces `length` of them, whatever
// their real count.
inline Bytes with_length(std::uint32_t length, const Bytes& bytes) {
  return concat({length_field(length), bytes});
}

// A byte vector or array member: its length field, then its bytes.
inline Bytes bytes_payload(const Bytes& bytes) {
  return with_length(static_cast<std::uint32_t>(bytes.size()), bytes);
}

inline Bytes text_payload(const std::string& text) {
  return bytes_payload(Bytes(text.begin(), text.end()));
}

// A string map (the meta-information every request starts with): the length
// of its entries, then each key and value as a text, in ascending key order.
inline Bytes map_payload(const std::map<std::string, std::string>& map) {
  Bytes entries;
  for (const auto& [key, value] : map) {
    append(entries, text_payload(key));
    append(entries, text_payload(value));
  }
  return bytes_payload(entries);
}

// A host payload whose range is the whole of its own buffer.
inline vesk::com::runtime::Serialized_payload serialized_payload(Bytes bytes) {
  vesk::com::runtime::Serialized_payload payload;
  payload.buffer = std::make_shared<Bytes>(std::move(bytes));
  payload.begin = payload.buffer->data();
  payload.end = payload.buffer->data() + payload.buffer->size();
  return payload;
}

}  // namespace diag::test
