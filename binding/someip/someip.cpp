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

void serialize_length_field_dispatch(std::size_t size, std::size_t value,
                                     std::vector<std::uint8_t>& output,
                                     const Serialization_properties& properties) {
  std::uint64_t limit = 0;
  switch (size) {
    case 0:
      return;
    case 1:
      limit = std::numeric_limits<std::uint8_t>::max();
      break;
    case 2:
      limit = std::numeric_limits<std::uint16_t>::max();
      break;
    case 4:
      limit = std::numeric_limits<std::uint32_t>::max();
      break;
    default:
      throw std::invalid_argument(messages::invalid_length_field_size);
  }
  const auto wide = static_cast<std::uint64_t>(value);
  if (wide > limit) {
    throw std::overflow_error(messages::length_does_not_fit);
  }
  const bool little = byte_order::wire_order_of(properties.wire_byte_order) ==
                      byte_order::Byte_order::little_endian;
  for (std::size_t k = 0; k < size; ++k) {
    const std::size_t byte_index = little ? k : size - 1 - k;
    output.push_back(static_cast<std::uint8_t>(wide >> (8U * byte_index)));
  }
}

void Serializer::serialize(const std::map<std::string, std::string>& map,
                           const Serialization_properties& properties) {
  const auto string_field = static_cast<std::size_t>(properties.string_length_field_size);
  std::size_t total = 0;
  for (const auto& [key, value] : map) {
    total += key.size() + value.size() + 2 * string_field;
  }
  reserve_for(4 + total);
  serialize_length_field_dispatch(static_cast<std::size_t>(properties.array_length_field_size),
                                  total, *output_, properties);
  for (const auto& [key, value] : map) {
    serialize(key, properties);
    serialize(value, properties);
  }
}

void Serializer::serialize(const std::string& text, const Serialization_properties& properties) {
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
  if (output_->capacity() - output_->size() < count) {
    output_->reserve(std::max(output_->size() + count, 2 * output_->capacity()));
  }
}

void Deserializer::deserialize(std::vector<std::uint8_t>& bytes,
                               const Serialization_properties& properties) {
  const std::uint32_t length = read_length_field(properties);
  const std::size_t start = offset();
  deserialize_dispatch(*this, bytes, properties, length);
  finish_record(start, length);
}

std::uint32_t Deserializer::read_length_field(const Serialization_properties& properties) {
  return deserialize_length_field_dispatch(
      static_cast<std::size_t>(properties.array_length_field_size), *this, properties);
}

void Deserializer::finish_record(std::size_t start, std::uint32_t length) {
  const std::size_t consumed = offset() - start;
  if (consumed > length) {
    throw std::out_of_range(messages::record_length_too_small);
  }
  skip(static_cast<std::size_t>(length) - consumed);
}

}  // namespace drim::com::someip::serialization
