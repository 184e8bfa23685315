/*
 * Checks how three routines turn their Start record into arguments, stepping through records of
 * each length up to and past what the layout reads. The expected call payload is the four-byte
 * empty-meta prefix followed by the big-endian arguments, and the logged request data is compared
 * with the decoded values. A separate fixture never reports the service, and it checks that Start
 * rejects the request before it reads the record at all.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/r_0318/r_0318.hpp"
#include "services/r_c009/r_c009.hpp"
#include "services/r_c00e/r_c00e.hpp"
#include "services/r_c010/r_c010.hpp"
#include "services/r_ff00/r_ff00.hpp"
#include "tests/routines/routine_fixture.hpp"
#include "tests/support/payloads.hpp"

// How the Start record of a routine becomes its arguments, for the layouts
// whose edges a single sample record does not show: six values of 16 and 8
// bits alternating (0x0318), one byte (0xC00E), and two bytes followed by a
// vector that takes the rest of the record (0xC010).
namespace routine_test {
namespace {

namespace diag = zel::services::diag;
using Warning_trigger =
    Routine_fixture<diag::r_0318::RoutineService_DriverNotificationHandlerWarnIDTrigger,
                    diag::r_0318::RoutineService_DriverNotificationHandlerWarnIDTrigger_extension>;
using Update_check = Routine_fixture<diag::r_c00e::RoutineService_CheckUpdate,
                                     diag::r_c00e::RoutineService_CheckUpdate_extension>;
using Update_start = Routine_fixture<diag::r_c010::RoutineService_StartUpdate,
                                     diag::r_c010::RoutineService_StartUpdate_extension>;

using ::diag::test::cut;

// Every expected payload here begins with these four zero bytes; with_meta puts the arguments
// after them.
const Bytes empty_meta{0x00, 0x00, 0x00, 0x00};

Bytes with_meta(const Bytes& arguments) {
  Bytes payload = empty_meta;
  payload.insert(payload.end(), arguments.begin(), arguments.end());
  return payload;
}

// Every record short of the nine bytes fails on the member it cuts; from nine
// bytes on the call carries exactly the first nine.
TEST_F(Warning_trigger, StartNeedsNineBytesAndSendsExactlyTheFirstNine) {
  // The members take 2, 1, 2, 1, 2 and 1 bytes, nine in all; the three bytes A1 to A3 after them
  // must not be sent.
  const Bytes record{0x01, 0x02, 0x03, 0x02, 0x01, 0x04, 0x03, 0x05, 0x06, 0xA1, 0xA2, 0xA3};
  // Size runs from 0 to 12 inclusive, covering every cut point and the surplus.
  for (std::size_t size = 0; size <= record.size(); ++size) {
    SCOPED_TRACE(size);
    // Counted on each step because every successful size adds one call.
    const auto sent_before = platform::received_calls().size();
    platform::Log_sink::clear();
    const Code code = run(Operation::start, cut(record, size));
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
    const auto calls = platform::received_calls();
    if (size < 9) {
      EXPECT_EQ(code, Code::kIncorrectMessageLengthOrInvalidFormat);
      EXPECT_EQ(calls.size(), sent_before);
      EXPECT_TRUE(logged("Method_call_request_tx").empty());
      continue;
    }
    EXPECT_EQ(code, Code::kPositiveResponse);
    ASSERT_EQ(calls.size(), sent_before + 1);
    EXPECT_EQ(calls.back().method_id, 2);
    EXPECT_EQ(calls.back().payload, with_meta(cut(record, 9)));
    const auto requests = logged("Method_call_request_tx");
    ASSERT_EQ(requests.size(), 1U);
    // Decoded big-endian: 0x0102 = 258, 3, 0x0201 = 513, 4, 0x0305 = 773, 6.
    EXPECT_EQ(requests[0].at("2_data").dump(),
              R"({"1_map":{},"2_uint16":258,"3_uint8":3,"4_uint16":513,"5_uint8":4,)"
              R"("6_uint16":773,"7_uint8":6})");
  }
}

// An empty record fails with no call; a three-byte record sends only 0x05.
TEST_F(Update_check, StartSendsTheFirstRecordByteAloneAndNeedsOne) {
  EXPECT_EQ(run(Operation::start, {}), Code::kIncorrectMessageLengthOrInvalidFormat);
  EXPECT_TRUE(platform::received_calls().empty());

  EXPECT_EQ(run(Operation::start, {0x05, 0xAA, 0xBB}), Code::kPositiveResponse);
  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].payload, with_meta({0x05}));
  EXPECT_EQ(logged("Method_call_request_tx").at(0).at("2_data").dump(),
            R"({"1_map":{},"2_uint8":5})");
}

TEST_F(Update_start, StartTakesTwoBytesAndEveryFurtherByteAsTheVector) {
  struct Case {
    const char* what;
    Bytes record;
  };
  // After the two leading bytes come 5000 bytes of k mod 256, so the vector's length field is 00
  // 00 13 88 and uses more than its low byte.
  Bytes long_record{0x01, 0x02};
  for (int k = 0; k < 5000; ++k) {
    long_record.push_back(static_cast<std::uint8_t>(k));
  }
  const Case cases[] = {
      {"two bytes: an empty vector", {0x01, 0x02}},
      {"three further bytes", {0x01, 0x02, 0xAA, 0xBB, 0xCC}},
      {"5000 further bytes", long_record},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sent_before = platform::received_calls().size();
    platform::Log_sink::clear();
    EXPECT_EQ(run(Operation::start, c.record), Code::kPositiveResponse);
    const Bytes rest(c.record.begin() + 2, c.record.end());
    // The length field is four bytes, big-endian; three further bytes give 00 00 00 03.
    const auto size = static_cast<std::uint32_t>(rest.size());
    Bytes arguments{0x01,
                    0x02,
                    static_cast<std::uint8_t>(size >> 24),
                    static_cast<std::uint8_t>(size >> 16),
                    static_cast<std::uint8_t>(size >> 8),
                    static_cast<std::uint8_t>(size)};
    arguments.insert(arguments.end(), rest.begin(), rest.end());
    const auto calls = platform::received_calls();
    ASSERT_EQ(calls.size(), sent_before + 1);
    EXPECT_EQ(calls.back().payload, with_meta(arguments));
    const auto requests = logged("Method_call_request_tx");
    ASSERT_EQ(requests.size(), 1U);
    // Built with nlohmann so that rest prints as a decimal array, as the log writes it.
    EXPECT_EQ(requests[0].at("2_data").dump(), nlohmann::json({{"1_map", nlohmann::json::object()},
                                                               {"2_uint8", 1},
                                                               {"3_uint8", 2},
                                                               {"4_vector", rest}})
                                                   .dump());
  }
  const auto sent_before = platform::received_calls().size();
  // Zero and one byte are too short for the two leading uint8 arguments.
  for (const Bytes& record : {Bytes{}, Bytes{0x01}}) {
    EXPECT_EQ(run(Operation::start, record), Code::kIncorrectMessageLengthOrInvalidFormat);
  }
  EXPECT_EQ(platform::received_calls().size(), sent_before);
}

// Before its service is found a routine has no proxy to call: start answers
// 0x10 before it looks at the record, so a record too short to be read gives
// 0x10 as well, not 0x13.
class Start_before_the_service_is_found : public ::testing::Test {
 protected:
  // Unlike Routine_fixture, no found list is reported here, so the search never gives the
  // extension a proxy.
  void SetUp() override {
    platform::reset_runtime();
    platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  }
  void TearDown() override {
    platform::reset_runtime();
    platform::Log_sink::clear();
  }

  template <typename Extension>
  static void expect_rejected_unread(const std::vector<Bytes>& records) {
    Extension extension;
    extension.start_find_service("1");
    // Start's rejection must log nothing; clearing first keeps earlier messages out of the check
    // at the end.
    platform::Log_sink::clear();
    for (const auto& record : records) {
      SCOPED_TRACE("record of " + std::to_string(record.size()) + " bytes");
      ext::Record request = record;
      ext::Record response{0xEE, 0xFF};
      // Every record is rejected with kGeneralReject, however short it is for the layout.
      EXPECT_EQ(extension.start(request, {}, response), Code::kGeneralReject);
      EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
    }
    EXPECT_TRUE(platform::received_calls().empty());
    EXPECT_TRUE(platform::Log_sink::records().empty());
    extension.stop_find_service();
  }
};

TEST_F(Start_before_the_service_is_found, RejectsEvenARecordTooShortToRead) {
  {
    SCOPED_TRACE("0xFF00");
    expect_rejected_unread<diag::r_ff00::RoutineService_EraseMemory_extension>(
        {{}, {0x0A}, {0x0A, 0x0B}});
  }
  {
    SCOPED_TRACE("0xC009");
    expect_rejected_unread<
        diag::r_c009::RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis_extension>(
        {{}, {0x07, 0x08, 0x09}});
  }
  {
    // The 8-byte and 9-byte records sit on either side of this routine's nine-byte need, and both
    // still get kGeneralReject.
    SCOPED_TRACE("0x0318");
    expect_rejected_unread<
        diag::r_0318::RoutineService_DriverNotificationHandlerWarnIDTrigger_extension>(
        {{},
         {0x01},
         {0x01, 0x02, 0x03, 0x02, 0x01, 0x04, 0x03, 0x05},
         {0x01, 0x02, 0x03, 0x02, 0x01, 0x04, 0x03, 0x05, 0x06}});
  }
}

}  // namespace
}  // namespace routine_test
