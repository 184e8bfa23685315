/*
 * Compiles the bounded reader and the two response readers once for byte vectors, which someip.hpp
 * declares extern, and holds the codec's out-of-line writers and readers. Each string, byte vector
 * and map is written as a length field of the configured size in the settings' wire order,
 * followed by its raw bytes. Reading a vector takes its length field, then exactly that many
 * bytes, and finish_record keeps the cursor aligned to the length the sender gave.
 */
#include "binding/someip/someip.hpp"

// The parts of the payload codec that do not depend on a service's types.
namespace drim::com {

template class Read_buffer<std::vector<std::uint8_t>>;

}  // namespace drim::com

namespace drim::com::someip::serialization {

template std::uint32_t deserialize_length_field_dispatch(std::size_t,
                                                         Read_buffer<std::vector<std::uint8_t>>&,
                                                         const Serialization_properties&);
template void deserialize_dispatch(Read_buffer<std::vector<std::uint8_t>>&,
                                   std::vector<std::uint8_t>&, const Serialization_properties&,
                                   std::size_t);

namespace {

// Appends `value` as a T in the settings' wire order, when it fits into one.
template <typename T>
void write_length_field(std::size_t value, std::vector<std::uint8_t>& output,
                        const Serialization_properties& properties) {
  // The check happens before anything is appended, so a failed call leaves the output unchanged:
  // with value 300 and T = std::uint8_t, 300 > 255 throws.
  if (static_cast<std::uint64_t>(value) > std::numeric_limits<T>::max()) {
    throw std::overflow_error(messages::length_does_not_fit);
  }
  byte_order::write_value(
      static_cast<T>(value), [&output](std::uint8_t byte) { output.push_back(byte); },
      byte_order::wire_order_of(properties.wire_byte_order));
}

}  // namespace

void serialize_length_field_dispatch(std::size_t size, std::size_t value,
                                     std::vector<std::uint8_t>& output,
                                     const Serialization_properties& properties) {
  // Size 0 means no length field and writes nothing; any size other than 0, 1, 2 or 4, such as 3,
  // throws invalid_argument.
  switch (size) {
    case 0:
      return;
    case 1:
      write_length_field<std::uint8_t>(value, output, properties);
      return;
    case 2:
      write_length_field<std::uint16_t>(value, output, properties);
      return;
    case 4:
      write_length_field<std::uint32_t>(value, output, properties);
      return;
    default:
      throw std::invalid_argument(messages::invalid_length_field_size);
  }
}

void Serializer::serialize(const std::map<std::string, std::string>& map,
                           const Serialization_properties& properties) {
  // Each entry counts its key bytes, its value bytes and two string length fields: {"a": "bc"}
  // with 4-byte fields gives 1 + 2 + 8 = 11.
  const auto string_field = static_cast<std::size_t>(properties.string_length_field_size);
  std::size_t total = 0;
  for (const auto& [key, value] : map) {
    total += key.size() + value.size() + 2 * string_field;
  }
  // The extra 4 bytes make room for the map's own length field at the size of 4 that the service
  // settings use.
  reserve_for(4 + total);
  serialize_length_field_dispatch(static_cast<std::size_t>(properties.array_length_field_size),
                                  total, *output_, properties);
  for (const auto& [key, value] : map) {
    serialize(key, properties);
    serialize(value, properties);
  }
}

void Serializer::serialize(const std::string& text, const Serialization_properties& properties) {
  // A string without a length field is rejected before any byte is appended.
  if (properties.string_length_field_size == 0) {
    throw std::invalid_argument(messages::string_without_length_field);
  }
  serialize_length_field_dispatch(static_cast<std::size_t>(properties.string_length_field_size),
                                  text.size(), *output_, properties);
  output_->insert(output_->end(), text.begin(), text.end());
}

void Serializer::serialize(const std::vector<std::uint8_t>& bytes,
                           const Serialization_properties& properties) {
  if (properties.array_length_field_size == 0) {
    throw std::invalid_argument(messages::vector_without_length_field);
  }
  serialize_length_field_dispatch(static_cast<std::size_t>(properties.array_length_field_size),
                                  bytes.size(), *output_, properties);
  output_->insert(output_->end(), bytes.begin(), bytes.end());
}

void Serializer::reserve_for(std::size_t count) {
  // Capacity never falls below size, so this subtraction cannot wrap. Growing to at least twice
  // the capacity keeps repeated small reservations from copying the vector every time.
  if (output_->capacity() - output_->size() < count) {
    output_->reserve(std::max(output_->size() + count, 2 * output_->capacity()));
  }
}

void Deserializer::deserialize(std::vector<std::uint8_t>& bytes,
                               const Serialization_properties& properties) {
  const std::uint32_t length = read_length_field(properties);
  const std::size_t start = offset();
  deserialize_dispatch(*this, bytes, properties, length);
  // deserialize_dispatch has consumed exactly `length` bytes, so this skips nothing and only
  // re-checks the bound.
  finish_record(start, length);
}

std::uint32_t Deserializer::read_length_field(const Serialization_properties& properties) {
  return deserialize_length_field_dispatch(
      static_cast<std::size_t>(properties.array_length_field_size), *this, properties);
}

void Deserializer::finish_record(std::size_t start, std::uint32_t length) {
  const std::size_t consumed = offset() - start;
  // With start 10 and offset 18, consumed is 8: a length of 6 throws, while a length of 12 skips 4
  // more bytes, and skip throws if fewer than 4 are left.
  if (consumed > length) {
    throw std::out_of_range(messages::record_length_too_small);
  }
  skip(static_cast<std::size_t>(length) - consumed);
}

}  // namespace drim::com::someip::serialization
