#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/log/incidents.hpp"
#include "binding/log/log_message.hpp"
#include "binding/someip/someip.hpp"
#include "foundation/record_codec.hpp"
#include "tests/support/decoded_output.hpp"
#include "tests/support/key_order.hpp"
#include "tests/support/payloads.hpp"

// A service's result type on its three roads, without a proxy: decoded from a
// Read payload, appended to a UDS record and written as the logged JSON object.
namespace result_codec {

using Bytes = std::vector<std::uint8_t>;

template <typename Output>
Output decoded(const Bytes& payload) {
  return diag::test::decoded_output<Output>(payload);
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

// The 1_generated_type object of the response incident, as compact text,
// taken from the message the product writes for it.
template <typename Output>
std::string json_of(const Output& output) {
  drim::com::log::Message message(drim::com::cpp_binding::log::incidents::Method_call_response_rx{
      {vesk::com::runtime::Service_id{"service"}, vesk::com::runtime::Instance_id{"1"}}, 1, 0});
  message.add(output);
  return nlohmann::json::parse(message.dump()).at("2_data").at("1_generated_type").dump();
}

// What one answer comes to: the refusal's text, or the record and logged object.
struct Outcome {
  std::string failure;
  Bytes record;
  std::string json;
};

template <typename Output>
Outcome outcome_of(const Bytes& payload) {
  const std::string failure = decode_failure<Output>(payload);
  if (!failure.empty()) {
    return {failure, {}, {}};
  }
  const auto output = decoded<Output>(payload);
  // Appended behind a byte already there, as read does; the byte is dropped after.
  Bytes record{0xEE};
  drim::dm::foundation::extension::Serialize(record).serialize(output);
  record.erase(record.begin());
  return {"", record, json_of(output)};
}

// One answer of a service and what it comes to.
struct Example {
  std::string what;
  Outcome (*decode)(const Bytes&);  // outcome_of the service's result type
  Bytes payload;
  std::optional<Bytes> record;  // nullopt: refused with `text`
  std::string text;             // the logged object, or the refusal's text
};

inline void expect_examples(const std::vector<Example>& examples) {
  for (const auto& example : examples) {
    SCOPED_TRACE(example.what);
    const Outcome outcome = example.decode(example.payload);
    if (!example.record) {
      EXPECT_EQ(outcome.failure, example.text);
      continue;
    }
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.record, *example.record);
    EXPECT_EQ(outcome.json, example.text);
  }
}

// One answer written as hex, spaces allowed between its fields.
struct Hex_example {
  const char* what;
  Outcome (*decode)(const Bytes&);  // outcome_of the service's result type
  const char* payload;
  const char* record;  // nullptr: refused with `text`
  const char* text;    // the logged object, or the refusal's text
};

inline void expect_hex_examples(const std::vector<Hex_example>& examples) {
  std::vector<Example> decoded;
  decoded.reserve(examples.size());
  for (const auto& example : examples) {
    decoded.push_back({std::string(example.what) + ": " + example.payload, example.decode,
                       diag::test::bytes_of(example.payload),
                       example.record == nullptr
                           ? std::nullopt
                           : std::optional<Bytes>(diag::test::bytes_of(example.record)),
                       example.text});
  }
  expect_examples(decoded);
}

using diag::test::key_positions;
using diag::test::written_key_order;

inline constexpr const char* read_beyond_end = "Read beyond the end of the data buffer";
inline constexpr const char* record_too_short =
    "Violation of [PRS_SOMEIP_00900]: Record length provided by sender is smaller than expected. "
    "This is possibly due to a mismatch between the data models of sender and receiver.";
inline constexpr const char* invalid_end = "Deserialization calculated invalid end position.";

using diag::test::append;
using diag::test::big_endian;
using diag::test::bytes_of;
using diag::test::concat;
using diag::test::counting;
using diag::test::cut;
using diag::test::length_field;
using diag::test::with_length;

// How one array member is sent: its length field and the surplus bytes that
// follow its own bytes.
struct Field {
  std::uint32_t length{0};
  std::size_t surplus{0};
};

// A payload of arrays, each behind its length field: member k (from 1) holds
// members[k - 1]. Members not in `fields` are sent with the length of their size.
inline Bytes arrays_payload(const std::vector<Bytes>& members,
                            const std::map<int, Field>& fields = {}) {
  Bytes bytes;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const auto found = fields.find(static_cast<int>(i + 1));
    const Field field = found == fields.end() ? Field{static_cast<std::uint32_t>(members[i].size())}
                                              : found->second;
    append(bytes, length_field(field.length));
    append(bytes, members[i]);
    append(bytes, Bytes(field.surplus, 0xEE));
  }
  return bytes;
}

}  // namespace result_codec
