/*
 * Reads each of the six Ethernet port statistics identifiers through the data-identifier
 * extension, with one test instance per id. Each case answers method 1 with return code 0 and its
 * own payload, then checks three things: the returned code, the record after host_byte, and the
 * single incident logged. On success the incident is a response incident wrapping the vector's
 * JSON under 1_generated_type. When the code is 0x10 it is a deserializer incident holding the
 * failure text, and the record stays at host_byte.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/services/served_fixture.hpp"
#include "tests/support/payloads.hpp"

// The six Ethernet port statistics identifiers read through the built plug-in:
// each passes on the byte string its length field counts, whatever that
// length, and every one of them gives the same record and the same logged
// result for the same answer.
namespace {

using namespace served;
using Bytes = std::vector<std::uint8_t>;
using diag::test::with_length;

struct Statistics_row {
  std::uint16_t id;
};

void PrintTo(const Statistics_row& row, std::ostream* out) { *out << "0x" << hex_name(row.id); }

class EthernetPortStatistics
    : public Served_extension<drim::dm::foundation::extension::Extension_data_identifier,
                              Statistics_row> {
 protected:
  // Builds the expected incident text for method 1 and return code 0, which are the values every
  // answer in this file uses.
  std::string incident(const char* name, const std::string& data) const {
    return incident_text(name, row_facts().interface_name(), 1, 0, data);
  }
};

struct Length_case {
  const char* what;
  Bytes payload;
  std::uint8_t code;
  Bytes appended;
  const char* logged;  // the 1_generated_type object, or the deserializer's text on failure
};

TEST_P(EthernetPortStatistics, AppendsExactlyTheBytesTheLengthFieldCounts) {
  const Bytes many(300, 0x5A);
  // Builds the JSON for the 300 bytes of 0x5A, which is 90 in decimal: "90" first, then ",90" 299
  // times.
  std::string many_json = R"({"1_vector":[)";
  for (std::size_t i = 0; i < many.size(); ++i) {
    many_json += (i == 0 ? "90" : ",90");
  }
  many_json += "]}";
  const std::vector<Length_case> cases = {
      {"00 00 00 03 0A 0B 0C",
       with_length(3, {0x0A, 0x0B, 0x0C}),
       0,
       {0x0A, 0x0B, 0x0C},
       R"({"1_vector":[10,11,12]})"},
      {"length 0", with_length(0, {}), 0, {}, R"({"1_vector":[]})"},
      {"length 2 before four bytes",
       with_length(2, {0x0A, 0x0B, 0x0C, 0x0D}),
       0,
       {0x0A, 0x0B},
       R"({"1_vector":[10,11]})"},
      {"length 300 with its 300 bytes", with_length(300, many), 0, many, many_json.c_str()},
      {"length 5 before two bytes",
       with_length(5, {0x0A, 0x0B}),
       0x10,
       {},
       "Deserialization calculated invalid end position."},
      {"length FF FF FF FF",
       with_length(0xFFFFFFFF, {0x0A, 0x0B, 0x0C}),
       0x10,
       {},
       "Deserialization calculated invalid end position."},
      {"three bytes of a length field",
       {0x00, 0x00, 0x00},
       0x10,
       {},
       "Read beyond the end of the data buffer"},
      {"empty", {}, 0x10, {}, "Read beyond the end of the data buffer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::Log_sink::clear();
    // Every case clears the log first, so the incident counts below see only this read's
    // incidents.
    platform::set_method_answer(1, {0, c.payload});
    Bytes record{host_byte};
    EXPECT_EQ(static_cast<std::uint8_t>(extension->read({}, record)), c.code);

    Bytes expected{host_byte};
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    // Failing cases have an empty appended field, so a refused answer must leave the record at
    // exactly host_byte.
    EXPECT_EQ(record, expected);
    if (c.code == 0) {
      const auto responses = incidents("Method_call_response_rx");
      ASSERT_EQ(responses.size(), 1U);
      EXPECT_EQ(responses[0].text,
                incident("Method_call_response_rx",
                         std::string(R"({"1_generated_type":)") + c.logged + "}"));
      EXPECT_TRUE(incidents("Method_call_deserializer_exception").empty());
    } else {
      EXPECT_TRUE(incidents("Method_call_response_rx").empty());
      const auto failures = incidents("Method_call_deserializer_exception");
      ASSERT_EQ(failures.size(), 1U);
      EXPECT_EQ(failures[0].text,
                incident("Method_call_deserializer_exception", text_data(c.logged)));
    }
  }
}

// The lambda names each instance by the hex form of its identifier.
INSTANTIATE_TEST_SUITE_P(Identifiers, EthernetPortStatistics,
                         ::testing::Values(Statistics_row{0xB001}, Statistics_row{0xB002},
                                           Statistics_row{0xB003}, Statistics_row{0xB004},
                                           Statistics_row{0xB005}, Statistics_row{0xB006}),
                         [](const ::testing::TestParamInfo<Statistics_row>& param) {
                           return hex_name(param.param.id);
                         });

}  // namespace
