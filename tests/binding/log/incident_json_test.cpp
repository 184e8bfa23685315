/*
 * Checks the exact JSON text written through the port logger for each incident. The text has
 * position-prefixed keys ("1_incident", "2_data", ...), extra arguments gathered in a "2_data"
 * object, generated result types written through their DIAG_MEMBERS lists, and a fixed log level
 * per incident. The fixture's traced clears the sink, writes one incident and returns the text of
 * the single record. Other tests drive Serialization_helper, Json_serializer and get_json_dump
 * directly to pin down key padding, counters, byte-order key sorting and escaping. The last tests
 * check that consecutive and nested writes each yield only their own text, including after a
 * failed dump.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "binding/log/incidents.hpp"
#include "binding/log/json.hpp"
#include "binding/log/json_dump.hpp"
#include "binding/someip/members.hpp"
#include "log_fixture.hpp"
#include "tests/support/key_order.hpp"

namespace {

using namespace drim::com::cpp_binding::log::incidents;
using ara::com::log::incidents::Find_service_start;
using ara::com::log::incidents::Find_service_stop;
using drim::com::json::serialization::Json_serializer;
using drim::com::json::serialization::detail::get_json_dump;
using drim::com::json::serialization::detail::Serialization_helper;
using log_test::port_identity;
using log_test::port_info;
using vesk::com::runtime::Instance_id;
using vesk::com::runtime::Service_handle;
using vesk::com::runtime::Service_handle_impl;
using vesk::com::runtime::Service_id;
using Meta = std::map<std::string, std::string>;

// The smallest generated result, a single byte, which is written as {"1_uint8":5}.
struct Read_output {
  std::uint8_t member_1;
  DIAG_MEMBERS(member_1)
};

// Twelve members give two-digit positions. Sorted by key text, "10_uint8" comes before "1_uint8",
// because '0' (0x30) is below '_' (0x5F).
struct Twelve_bytes {
  std::uint8_t m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12;
  DIAG_MEMBERS(m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12)
};

// One member of each kind the serializer names: uint8, uint16, uint32, a fixed std::array and a
// std::vector.
struct Every_member_kind {
  std::uint8_t small;
  std::uint16_t medium;
  std::uint32_t large;
  std::array<std::uint8_t, 3> fixed;
  std::vector<std::uint8_t> bytes;
  DIAG_MEMBERS(small, medium, large, fixed, bytes)
};

// Builds a handle that owns a freshly made impl, so every call yields an independent handle with
// the given texts.
Service_handle handle(const std::string& service, const std::string& instance) {
  return Service_handle{
      std::make_shared<Service_handle_impl>(Service_id{service}, Instance_id{instance})};
}

std::string dumped(const nlohmann::json& j) { return get_json_dump(j); }

class Incident_json : public log_test::Log_fixture {};

// The four example messages of a data-identifier read and its search.

TEST_F(Incident_json, ReadRequestCarriesTheMetaInformationAsFirstDatum) {
  const Meta meta{{"b", "2"}, {"a", "1"}};
  // The map is given with b before a, but std::map stores its keys sorted, so "a" is written
  // first.
  EXPECT_EQ(traced(Method_call_request_tx{port_info(), 1}, meta),
            R"({"1_incident":{"1_id":"Method_call_request_tx",)" + port_identity() +
                R"(,"4_method_id":1},"2_data":{"1_map":{"a":"1","b":"2"}}})");
}

TEST_F(Incident_json, GoodResponseCarriesTheResultAsGeneratedType) {
  EXPECT_EQ(
      traced(Method_call_response_rx{port_info(), 1, 0}, Read_output{5}),
      R"({"1_incident":{"1_id":"Method_call_response_rx",)" + port_identity() +
          R"(,"4_method_id":1,"5_error_code":0},"2_data":{"1_generated_type":{"1_uint8":5}}})");
}

TEST_F(Incident_json, FindServiceStartCarriesTheLiteralAndTheHandleIdText) {
  const Find_service_start start{
      vesk::com::runtime::make_service_id_literal(
          "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus"),
      Instance_id{"1"}};
  // The handle id text passed as a std::string is written under "1_string" in "2_data".
  EXPECT_EQ(traced(start, std::string("0")),
            R"({"1_incident":{"1_id":"Find_service_start","2_service_id":{"1_id":"Service_id",)"
            R"("2_char const*":"zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus"},)"
            R"("3_instance_id":{"1_id":"Instance_id","2_string":"1"}},"2_data":{"1_string":"0"}})");
}

// Without extra arguments, the message has no "2_data" member at all.
TEST_F(Incident_json, AnsweredCancelHasNoDataMember) {
  EXPECT_EQ(traced(Method_call_response_rx{port_info(), 0, 0}),
            R"({"1_incident":{"1_id":"Method_call_response_rx",)" + port_identity() +
                R"(,"4_method_id":0,"5_error_code":0}})");
}

// Every record, written without extra data, at its own level.
TEST_F(Incident_json, EveryRecordHasItsKeysAndLevel) {
  using ara::log::LogLevel;
  const std::string id = port_identity();
  const auto literal = vesk::com::runtime::make_service_id_literal("svc");
  const std::string literal_id = R"("2_service_id":{"1_id":"Service_id","2_char const*":"svc"})";
  struct Case {
    std::string text;
    LogLevel level;
    std::string expected;
    LogLevel expected_level;
  };
  // Clears the sink, traces one incident and captures its text and level. Zero or several records
  // yield "<missing>" and kOff, so both comparisons fail visibly.
  auto one = [](auto incident, std::string expected, LogLevel expected_level) {
    diag::platform::Log_sink::clear();
    diag::platform::port_logger().target->trace(incident);
    const auto records = diag::platform::Log_sink::records();
    return Case{records.size() == 1 ? records[0].text : "<missing>",
                records.size() == 1 ? records[0].level : LogLevel::kOff, std::move(expected),
                expected_level};
  };
  const std::vector<Case> cases{
      one(Find_service_start{literal, Instance_id{"i"}},
          R"({"1_incident":{"1_id":"Find_service_start",)" + literal_id +
              R"(,"3_instance_id":{"1_id":"Instance_id","2_string":"i"}}})",
          LogLevel::kInfo),
      one(Find_service_stop{literal},
          R"({"1_incident":{"1_id":"Find_service_stop",)" + literal_id + "}}", LogLevel::kInfo),
      one(Find_service_result{port_info()},
          R"({"1_incident":{"1_id":"Find_service_result",)" + id + "}}", LogLevel::kInfo),
      one(Find_service_handler_exception{port_info()},
          R"({"1_incident":{"1_id":"Find_service_handler_exception",)" + id + "}}",
          LogLevel::kFatal),
      one(Find_service_handler_performance{port_info(), 18446744073709551615u},
          R"({"1_incident":{"1_id":"Find_service_handler_performance",)" + id +
              R"(,"4_time":18446744073709551615}})",
          LogLevel::kWarn),
      one(Service_proxy_constructed{port_info(), 1, 1},
          R"({"1_incident":{"1_id":"Service_proxy_constructed",)" + id +
              R"(,"4_struct4bytes":"1","5_utf8simple":"1"}})",
          LogLevel::kInfo),
      one(Method_call_request_tx{port_info(), 65535},
          R"({"1_incident":{"1_id":"Method_call_request_tx",)" + id + R"(,"4_method_id":65535}})",
          LogLevel::kDebug),
      one(Method_call_request_cancelled{port_info(), 1},
          R"({"1_incident":{"1_id":"Method_call_request_cancelled",)" + id +
              R"(,"4_method_id":1}})",
          LogLevel::kInfo),
      one(Method_call_response_rx{port_info(), 1, 2},
          R"({"1_incident":{"1_id":"Method_call_response_rx",)" + id +
              R"(,"4_method_id":1,"5_error_code":2}})",
          LogLevel::kDebug),
      one(Method_call_request_err{port_info(), 1, 0x81},
          R"({"1_incident":{"1_id":"Method_call_request_err",)" + id +
              R"(,"4_method_id":1,"5_error_code":129}})",
          LogLevel::kError),
      one(Method_call_response_invalid_code{port_info(), 0, 0x42},
          R"({"1_incident":{"1_id":"Method_call_response_invalid_code",)" + id +
              R"(,"4_method_id":0,"5_error_code":66}})",
          LogLevel::kError),
      one(Method_call_deserializer_exception{port_info(), 1, 0},
          R"({"1_incident":{"1_id":"Method_call_deserializer_exception",)" + id +
              R"(,"4_method_id":1,"5_error_code":0}})",
          LogLevel::kError),
  };
  for (const auto& result : cases) {
    EXPECT_EQ(result.text, result.expected);
    // The expected text is printed with a level mismatch to show which incident failed.
    EXPECT_EQ(result.level, result.expected_level) << result.expected;
  }
}

TEST_F(Incident_json, ProxyConstructedWritesItsByteFieldsAsDecimalTexts) {
  nlohmann::json j;
  // 200 becomes the decimal text "200", not the character with that code.
  to_json(j, Service_proxy_constructed{port_info(), 200, 7});
  EXPECT_EQ(j["4_struct4bytes"], "200");
  EXPECT_EQ(j["5_utf8simple"], "7");
}

TEST_F(Incident_json, IdentifierObjectsHaveExactlyTheirKeys) {
  nlohmann::json instance = Instance_id{std::string("a\0b", 3)};
  EXPECT_EQ(dumped(instance), std::string(R"({"1_id":"Instance_id","2_string":"a\u0000b"})"));
  nlohmann::json service = Service_id{"s"};
  EXPECT_EQ(dumped(service), R"({"1_id":"Service_id","string":"s"})");
  nlohmann::json found = handle("s", "i");
  EXPECT_EQ(dumped(found),
            R"({"1_id":"Service_handle","2_service_id":{"1_id":"Service_id","string":"s"},)"
            R"("3_instance_id":{"1_id":"Instance_id","2_string":"i"}})");
}

TEST_F(Incident_json, LiteralIsCutAtItsFirstNul) {
  const Find_service_stop stop{vesk::com::runtime::make_service_id_literal("abc\0def")};
  // The size, 8, counts every byte of the literal array, including the terminating NUL, yet the
  // written text stops at the first NUL: "abc".
  ASSERT_EQ(stop.service_id.size, 8u);
  EXPECT_EQ(
      traced(stop),
      R"({"1_incident":{"1_id":"Find_service_stop","2_service_id":{"1_id":"Service_id","2_char const*":"abc"}}})");
}

TEST_F(Incident_json, TwelveResultMembersSortByKeyText) {
  const Twelve_bytes result{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::string text = traced(Method_call_response_rx{port_info(), 1, 0}, result);
  // Keys are ordered by their text, not by position, so the entries 10 to 12 sit between "1_uint8"
  // and... precede "1_uint8" and "9_uint8" comes last.
  EXPECT_NE(
      text.find(
          R"("2_data":{"1_generated_type":{"10_uint8":10,"11_uint8":11,"12_uint8":12,"1_uint8":1,)"
          R"("2_uint8":2,"3_uint8":3,"4_uint8":4,"5_uint8":5,"6_uint8":6,"7_uint8":7,"8_uint8":8,)"
          R"("9_uint8":9}}})"),
      std::string::npos)
      << text;
}

TEST_F(Incident_json, ResultMembersOfEveryKindHaveTheirWords) {
  Json_serializer serializer;
  Every_member_kind{255, 65535, 4294967295u, {1, 2, 3}, {}}.visit(serializer);
  EXPECT_EQ(
      dumped(serializer.json),
      R"({"1_uint8":255,"2_uint16":65535,"3_uint32":4294967295,"4_array":[1,2,3],"5_vector":[]})");
  // The counter ends one past the last position used: five members take keys 1 to 5, leaving the
  // counter at 6.
  EXPECT_EQ(serializer.counter, 6u);

  Json_serializer with_bytes;
  Every_member_kind{0, 0, 0, {}, {9, 8}}.visit(with_bytes);
  // The {} initializer zeroes the std::array, so it is still written with its three elements,
  // while the vector shows exactly its two bytes.
  EXPECT_EQ(with_bytes.json["4_array"], nlohmann::json::parse("[0,0,0]"));
  EXPECT_EQ(with_bytes.json["5_vector"], nlohmann::json::parse("[9,8]"));
}

TEST_F(Incident_json, RoutineArgumentsFollowTheMetaInformationInOrder) {
  const std::string text =
      traced(Method_call_request_tx{port_info(), 2}, Meta{}, std::uint8_t{7}, std::uint16_t{513},
             std::array<std::uint8_t, 2>{4, 5}, std::vector<std::uint8_t>{});
  EXPECT_NE(
      text.find(
          R"("2_data":{"1_map":{},"2_uint8":7,"3_uint16":513,"4_array":[4,5],"5_vector":[]}})"),
      std::string::npos)
      << text;
}

TEST_F(Incident_json, MetaEntriesAreWrittenInByteOrderOfTheirKeys) {
  const std::string text =
      traced(Method_call_request_tx{port_info(), 1}, Meta{{"a", "1"}, {"_", "2"}, {"B", "3"}});
  // Byte order puts 'B' (0x42) before '_' (0x5F) before 'a' (0x61), unlike a case-insensitive
  // order.
  EXPECT_NE(text.find(R"("1_map":{"B":"3","_":"2","a":"1"})"), std::string::npos) << text;
}

TEST_F(Incident_json, TextsAreWrittenAsStrings) {
  const std::string from_pointer =
      traced(Method_call_deserializer_exception{port_info(), 1, 0},
             static_cast<const char*>("Read beyond the end of the data buffer"));
  EXPECT_NE(from_pointer.find(R"("2_data":{"1_string":"Read beyond the end of the data buffer"}})"),
            std::string::npos)
      << from_pointer;
  const std::string from_literal =
      traced(Method_call_request_err{port_info(), 1, 0x81}, "Exception: x");
  EXPECT_NE(from_literal.find(R"("2_data":{"1_string":"Exception: x"}})"), std::string::npos)
      << from_literal;
  const std::string from_null = traced(Method_call_deserializer_exception{port_info(), 1, 0},
                                       static_cast<const char*>(nullptr));
  EXPECT_NE(from_null.find(R"("2_data":{"1_string":""}})"), std::string::npos) << from_null;
}

TEST_F(Incident_json, FoundHandlesAreWrittenInDeliveryOrder) {
  EXPECT_NE(traced(Find_service_result{port_info()}, std::vector<Service_handle>{})
                .find(R"("2_data":{"1_vector":[]}})"),
            std::string::npos);

  const std::string text =
      traced(Find_service_result{port_info()},
             std::vector<Service_handle>{handle("s2", "i2"), handle("s1", "i1")});
  EXPECT_NE(
      text.find(R"("2_data":{"1_vector":[)"
                R"({"1_id":"Service_handle","2_service_id":{"1_id":"Service_id","string":"s2"},)"
                R"("3_instance_id":{"1_id":"Instance_id","2_string":"i2"}},)"
                R"({"1_id":"Service_handle","2_service_id":{"1_id":"Service_id","string":"s1"},)"
                R"("3_instance_id":{"1_id":"Instance_id","2_string":"i1"}}]}})"),
      std::string::npos)
      << text;
}

TEST_F(Incident_json, InvalidUtf8MakesTheDumpErrorTheWholeMessage) {
  const std::string text = traced(Method_call_request_tx{port_info(), 1}, Meta{{"k", "a\xFF"}});
  // The dump fails on byte 0xFF at index 1 of "a\xFF", and the exception's message becomes the
  // logged text.
  EXPECT_EQ(text, "[json.exception.type_error.316] invalid UTF-8 byte at index 1: 0xFF");
  // The failed message is still logged at kDebug, the level Method_call_request_tx has in the
  // table above.
  EXPECT_EQ(diag::platform::Log_sink::records().at(0).level, ara::log::LogLevel::kDebug);
}

TEST_F(Incident_json, DumpEscapesOnlyWhatJsonRequires) {
  const nlohmann::json text = std::string("\"\\\n\x01 \xC3\xA4");
  // Only the quote, backslash, newline and control byte 0x01 are escaped; the UTF-8 bytes of ä
  // pass through unchanged.
  EXPECT_EQ(dumped(text), "\"\\\"\\\\\\n\\u0001 \xC3\xA4\"");
  // The dump drops all whitespace and writes object keys sorted.
  EXPECT_EQ(dumped(nlohmann::json::parse(R"({ "b" : [ 1, 2 ], "a" : null })")),
            R"({"a":null,"b":[1,2]})");
}

TEST_F(Incident_json, PositionedKeysTakeThePaddingWhenItIsLonger) {
  struct Case {
    std::uint32_t counter;
    std::string padding;
    std::string key;
  };
  // When the padding is longer, the counter fills it from the right: 7 with "000" gives "007".
  // Otherwise the counter stands alone: 1234 with "00" gives "1234", and 10 with "xy" gives "10".
  const std::vector<Case> cases{{1, "", "1_uint8"},
                                {7, "000", "007_uint8"},
                                {12, "000", "012_uint8"},
                                {1234, "00", "1234_uint8"},
                                {10, "xy", "10_uint8"}};
  for (const auto& test_case : cases) {
    Serialization_helper helper{test_case.counter};
    nlohmann::json data = nlohmann::json::object();
    helper.serialize_args_impl(data, test_case.padding, std::uint8_t{3});
    EXPECT_EQ(dumped(data), "{\"" + test_case.key + "\":3}");
    // Each argument serialized advances the counter by exactly one.
    EXPECT_EQ(helper.counter, test_case.counter + 1);
  }
}

TEST_F(Incident_json, AdditionalArgumentsCreateTheDataObjectOnlyWhenGiven) {
  nlohmann::json message;
  message["1_incident"] = Method_call_request_cancelled{port_info(), 0};
  Serialization_helper helper;
  // With no arguments, no "2_data" member is created. With arguments, the object is built and
  // numbered from 1.
  helper.serialize_additional_args(message);
  EXPECT_FALSE(message.contains("2_data"));
  helper.serialize_additional_args(message, std::string("x"), std::uint16_t{2});
  EXPECT_EQ(dumped(message["2_data"]), R"({"1_string":"x","2_uint16":2})");
}

// A result of `count` single members of one kind, then a byte vector.
template <std::size_t count>
struct Run_result {
  drim::com::members::Run<std::uint8_t, count> items;
  std::vector<std::uint8_t> tail{1, 2};
  DIAG_MEMBERS(items, tail)
};

// The builder makes room for every single member at once: a run counts its items.
static_assert(drim::com::members::leaf_count<Run_result<52>>() == 53);
// Empty has no members, so it contributes no leaves.
static_assert(drim::com::members::leaf_count<drim::com::members::Empty>() == 0);

template <std::size_t count>
Run_result<count> run_result() {
  Run_result<count> result;
  for (std::size_t k = 0; k < count; ++k) {
    // The product is cut to a byte; for example, k = 40 gives 280, which is stored as 24.
    result.items.items[k] = static_cast<std::uint8_t>(k * 7);
  }
  return result;
}

// The "1_generated_type" object of a response message, as written.
std::string generated_object(const std::string& text) {
  const std::string key = R"("1_generated_type":)";
  const std::size_t at = text.find(key);
  // At least two characters must follow the key, for the closing braces of "2_data" and of the
  // message.
  if (at == std::string::npos || text.size() < at + key.size() + 2) {
    return "<no result in " + text + ">";
  }
  // Drops the last two characters, so the returned text ends with the generated object's own
  // closing brace.
  return text.substr(at + key.size(), text.size() - 2 - (at + key.size()));
}

// Results of many sizes, one after the other (larger and smaller than the one
// before), are written with their keys in byte order and each value under its
// own key: the same object the map-ordered serializer writes.
TEST_F(Incident_json, ResultKeysOfEverySizeFollowTheByteOrder) {
  // Each result is checked twice: its key order in the written text, and that the text equals what
  // Json_serializer produces for the same visit.
  const auto check = [](const auto& result, int members) {
    const std::string text = traced(Method_call_response_rx{port_info(), 1, 0}, result);
    const std::string object = generated_object(text);
    EXPECT_EQ(diag::test::key_positions(object), diag::test::written_key_order(members)) << text;
    Json_serializer serializer;
    result.visit(serializer);
    EXPECT_EQ(object, dumped(serializer.json));
  };
  // The member count is count plus one for the tail vector, so run_result<100> has 101 members.
  // The sizes go up and down so that each check follows a larger or a smaller one.
  check(run_result<100>(), 101);
  check(run_result<1>(), 2);
  check(run_result<120>(), 121);
  check(run_result<8>(), 9);
  check(run_result<9>(), 10);
  check(run_result<10>(), 11);
  check(run_result<99>(), 100);
  check(run_result<1001>(), 1002);
  check(Read_output{5}, 1);
}

struct Bytes_result {
  std::vector<std::uint8_t> bytes;
  DIAG_MEMBERS(bytes)
};

// Each message holds exactly its own text, whatever came before it: a short
// message after a long one, after one far above the usual size, and after a
// failed dump.
TEST_F(Incident_json, EachTextHoldsOnlyItsOwnMessage) {
  const std::string cancelled = R"({"1_incident":{"1_id":"Method_call_request_cancelled",)" +
                                port_identity() + R"(,"4_method_id":1}})";
  // Builds the expected text for size bytes of value 7; for example, size 2 gives [7,7] and size 0
  // gives [].
  const auto bytes_text = [](std::size_t size) {
    std::string text = R"({"1_incident":{"1_id":"Method_call_response_rx",)" + port_identity() +
                       R"(,"4_method_id":1,"5_error_code":0},"2_data":{"1_generated_type":)"
                       R"({"1_vector":[)";
    for (std::size_t k = 0; k < size; ++k) {
      text += k == 0 ? "7" : ",7";
    }
    return text + "]}}}";
  };
  // Every round writes a byte result, a short message, a failed dump and the short message again.
  // The short text must match exactly each time.
  for (const std::size_t size : {std::size_t{2000}, std::size_t{40000}, std::size_t{0}}) {
    SCOPED_TRACE(size);
    const Bytes_result result{std::vector<std::uint8_t>(size, 7)};
    EXPECT_EQ(traced(Method_call_response_rx{port_info(), 1, 0}, result), bytes_text(size));
    EXPECT_EQ(traced(Method_call_request_cancelled{port_info(), 1}), cancelled);
    EXPECT_EQ(traced(Method_call_request_tx{port_info(), 1}, Meta{{"k", "a\xFF"}}),
              "[json.exception.type_error.316] invalid UTF-8 byte at index 1: 0xFF");
    EXPECT_EQ(traced(Method_call_request_cancelled{port_info(), 1}), cancelled);
  }
}

// A target that writes a second message from inside the write of the first.
class Nesting_target final : public drim::com::log::target::Dlt {
 public:
  Nesting_target() : Dlt(diag::platform::port_platform_logger()) {}
  bool is_log_enabled(ara::log::LogLevel /*level*/) const override { return true; }
  // On its first call it writes a second incident from inside this write and then appends the
  // outer text again. The flag limits the nesting to one level.
  void trace_impl(const std::string& text, ara::log::LogLevel /*level*/) const override {
    seen.push_back(text);
    if (!nested) {
      nested = true;
      trace(Method_call_request_cancelled{port_info(), 2});
      // Appending text after the nested trace checks that the outer message's text is unchanged by
      // the inner write.
      seen.push_back(text);
    }
  }
  // Both fields are mutable because trace_impl is const but must record what it saw.
  mutable std::vector<std::string> seen;
  mutable bool nested{false};
};

TEST_F(Incident_json, MessageWrittenInsideAWriteLeavesTheOuterTextAsItWas) {
  const Nesting_target target;
  target.trace(Method_call_request_cancelled{port_info(), 1});
  const auto text = [](int method) {
    return R"({"1_incident":{"1_id":"Method_call_request_cancelled",)" + port_identity() +
           R"(,"4_method_id":)" + std::to_string(method) + "}}";
  };
  // The outer text appears both before and after the nested message's text, unchanged.
  EXPECT_EQ(target.seen, (std::vector<std::string>{text(1), text(2), text(1)}));
}

}  // namespace
