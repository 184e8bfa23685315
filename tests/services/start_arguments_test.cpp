#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/services/served_fixture.hpp"
#include "tests/support/catalogue_facts.hpp"
#include "tests/support/payloads.hpp"

// How the served routines read their Start arguments from the request record,
// one case per shape of argument list: a byte vector taking the whole record,
// two bytes, a 16-bit value then a byte vector, one byte, and no argument at
// all. A record too short for the fixed arguments is refused with 0x13 before
// anything is sent; otherwise Start carries the arguments after the meta map
// and its request log names them.
namespace start_arguments {

using Bytes = std::vector<std::uint8_t>;
using diag::test::bytes_payload;
using diag::test::concat;

struct Case {
  const char* name;
  std::uint16_t id;
  Bytes record;
  bool sent;
  Bytes arguments;     // the Start payload after the (empty) meta map
  std::string logged;  // the logged arguments after 1_map ("" when none)
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string json_array(const Bytes& bytes) {
  std::string text = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text += (i == 0 ? "" : ",") + std::to_string(bytes[i]);
  }
  return text + "]";
}

const Bytes long_record(300, 0x5A);
const Bytes hundred(100, 0x11);

const std::vector<Case> cases = {
    // A byte vector takes the whole record: an empty record is a valid start.
    {"CheckMemoryEmptyRecord", 0x0202, {}, true, bytes_payload({}), R"("2_vector":[])"},
    {"CheckMemoryTwoBytes",
     0x0202,
     {0x01, 0x02},
     true,
     bytes_payload({0x01, 0x02}),
     R"("2_vector":[1,2])"},
    {"UnlockEmptyRecord", 0xC004, {}, true, bytes_payload({}), R"("2_vector":[])"},
    {"Unlock300Bytes", 0xC004, long_record, true, bytes_payload(long_record),
     R"("2_vector":)" + json_array(long_record)},
    {"ResetEmptyRecord", 0xC007, {}, true, bytes_payload({}), R"("2_vector":[])"},
    {"ResetThreeBytes",
     0xC007,
     {0x01, 0x02, 0x03},
     true,
     bytes_payload({0x01, 0x02, 0x03}),
     R"("2_vector":[1,2,3])"},
    // Two bytes: the first two of the record, in order; the rest is not sent.
    {"EraseMemoryEmptyRecord", 0xFF00, {}, false, {}, ""},
    {"EraseMemoryOneByte", 0xFF00, {0x0A}, false, {}, ""},
    {"EraseMemoryTwoBytes",
     0xFF00,
     {0x0A, 0x0B},
     true,
     {0x0A, 0x0B},
     R"("2_uint8":10,"3_uint8":11)"},
    {"EraseMemoryThreeBytes",
     0xFF00,
     {0x0A, 0x0B, 0x0C},
     true,
     {0x0A, 0x0B},
     R"("2_uint8":10,"3_uint8":11)"},
    // A 16-bit value, most significant byte first, then the rest as a byte vector.
    {"ChecksumEmptyRecord", 0x0544, {}, false, {}, ""},
    {"ChecksumOneByte", 0x0544, {0x12}, false, {}, ""},
    {"ChecksumTwoBytes",
     0x0544,
     {0x12, 0x34},
     true,
     concat({{0x12, 0x34}, bytes_payload({})}),
     R"("2_uint16":4660,"3_vector":[])"},
    {"ChecksumFourBytes",
     0x0544,
     {0x12, 0x34, 0xAB, 0xCD},
     true,
     concat({{0x12, 0x34}, bytes_payload({0xAB, 0xCD})}),
     R"("2_uint16":4660,"3_vector":[171,205])"},
    {"ChecksumLongRecord", 0x0544, concat({{0x12, 0x34}, hundred}), true,
     concat({{0x12, 0x34}, bytes_payload(hundred)}),
     R"("2_uint16":4660,"3_vector":)" + json_array(hundred)},
    // One byte: the first of the record.
    {"ProtectionDataEmptyRecord", 0xC008, {}, false, {}, ""},
    {"ProtectionDataThreeBytes", 0xC008, {0x05, 0xAA, 0xBB}, true, {0x05}, R"("2_uint8":5)"},
    {"ProtectionLoggingDataEmptyRecord", 0xC009, {}, false, {}, ""},
    {"ProtectionLoggingDataThreeBytes", 0xC009, {0x07, 0x08, 0x09}, true, {0x07}, R"("2_uint8":7)"},
    // No argument: the record is not read, whatever its length.
    {"PreconditionsCheckEmptyRecord", 0x0203, {}, true, {}, ""},
    {"PreconditionsCheckHundredBytes", 0x0203, hundred, true, {}, ""},
    {"ClearDowngradeProtectionEmptyRecord", 0x065E, {}, true, {}, ""},
    {"ClearDowngradeProtectionHundredBytes", 0x065E, hundred, true, {}, ""},
    {"DependenciesCheckEmptyRecord", 0xFF01, {}, true, {}, ""},
    {"DependenciesCheckThreeBytes", 0xFF01, {0x07, 0x08, 0x09}, true, {}, ""},
    {"LockEmptyRecord", 0xC005, {}, true, {}, ""},
    {"LockThreeBytes", 0xC005, {0x07, 0x08, 0x09}, true, {}, ""},
};

}  // namespace start_arguments

namespace {

using namespace served;
using start_arguments::Bytes;
using start_arguments::Case;

class StartArguments
    : public Served_extension<drim::dm::foundation::extension::Extension_routine_control, Case> {
 protected:
  bool full() const { return row_facts().kind == diag::test::Kind::routine_full; }
};

TEST_P(StartArguments, AreReadFromTheRecordOrRefusedBeforeAnythingIsSent) {
  const Case& c = row();
  const Bytes good = diag::test::samples().routines.at(c.id).answers.at(1);
  for (std::uint16_t method = 0; method < 4; ++method) {
    platform::set_method_answer(method, {0, good});
  }
  Bytes request = c.record;
  Bytes response{host_byte};

  const auto code = static_cast<std::uint8_t>(extension->start(request, {}, response));

  EXPECT_EQ(request, c.record);
  const auto calls = platform::received_calls();
  const auto requests = incidents("Method_call_request_tx");
  if (!c.sent) {
    EXPECT_EQ(code, 0x13);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(response, Bytes{host_byte});
    return;
  }
  EXPECT_EQ(code, 0);
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].method_id, full() ? 2 : 1);
  Bytes payload{0, 0, 0, 0};  // the empty meta map
  payload.insert(payload.end(), c.arguments.begin(), c.arguments.end());
  EXPECT_EQ(calls[0].payload, payload);
  ASSERT_EQ(requests.size(), 1U);
  const std::string logged =
      std::string(R"("2_data":{"1_map":{})") + (c.logged.empty() ? "" : ",") + c.logged + "}}";
  EXPECT_NE(requests[0].text.find(logged), std::string::npos) << requests[0].text;
}

INSTANTIATE_TEST_SUITE_P(Shapes, StartArguments, ::testing::ValuesIn(start_arguments::cases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
