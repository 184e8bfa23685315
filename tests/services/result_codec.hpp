#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/json.hpp"
#include "binding/someip.hpp"
#include "foundation/record_codec.hpp"

// A service's result type on its three roads, without a proxy: decoded from a
// Read payload, appended to a UDS record and written as the logged JSON object.
namespace result_codec {

using Bytes = std::vector<std::uint8_t>;

template <typename Output>
Output decoded(const Bytes& payload) {
  return drim::com::someip::serialization::decode_result<Output>(payload);
}

// The text of the std::out_of_range that decoding throws; empty when it decodes.
template <typename Output>
std::string decode_failure(const Bytes& payload) {
  try {
    decoded<Output>(payload);
  } catch (const std::out_of_range& failure) {
    return failure.what();
  }
  return {};
}

template <typename Output>
Bytes record_of(const Output& output) {
  Bytes record;
  drim::dm::foundation::extension::Serialize(record).serialize(output);
  return record;
}

// The 1_generated_type object of the response incident, as compact text.
template <typename Output>
std::string json_of(const Output& output) {
  drim::com::json::serialization::Json_serializer serializer;
  output.visit(serializer);
  return serializer.json.dump();
}

// The numbers of the positioned keys of a JSON object text, in written order.
inline std::vector<int> key_positions(const std::string& text) {
  std::vector<int> positions;
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
    const std::size_t end = text.find('"', at + 1);
    if (end == std::string::npos) {
      break;
    }
    if (end + 1 < text.size() && text[end + 1] == ':') {
      positions.push_back(std::stoi(text.substr(at + 1, end - at - 1)));
    }
    at = end;
  }
  return positions;
}

inline constexpr const char* read_beyond_end = "Read beyond the end of the data buffer";
inline constexpr const char* record_too_short =
    "Violation of [PRS_SOMEIP_00900]: Record length provided by sender is smaller than expected. "
    "This is possibly due to a mismatch between the data models of sender and receiver.";
inline constexpr const char* invalid_end = "Deserialization calculated invalid end position.";

inline void append(Bytes& to, const Bytes& bytes) {
  to.insert(to.end(), bytes.begin(), bytes.end());
}

// A 32-bit value as sent: most significant byte first.
inline Bytes big_endian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// The 4-byte length field in front of an array or vector member.
inline Bytes length_field(std::uint32_t length) { return big_endian(length); }

}  // namespace result_codec
