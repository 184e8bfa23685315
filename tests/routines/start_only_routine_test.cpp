/*
 * Tests two routines that have only Start and Cancel, each through Routine_fixture, which leaves a
 * found service and an empty log when a test begins. Each test sets the platform's answer, runs
 * one operation on the extension, and then checks four things: the returned UDS code, the response
 * record, the calls the platform received, and the logged request and answer messages. The unlock
 * routine is tested with a passed-through record, application errors, answers that cannot be
 * decoded, Stop and RequestResults that do nothing, and a Cancel racing a blocked Start. The
 * parameterised suite gives the mixed routine records cut at each argument boundary.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "services/layouts.hpp"
#include "services/r_c004/r_c004.hpp"
#include "tests/routines/routine_fixture.hpp"
#include "tests/support/payloads.hpp"
#include "tests/support/watchdog.hpp"

// Routines with Start and Cancel only: the unlock routine, whose Start takes the
// whole request record, and one declared here for the tests, whose Start takes
// an argument of every kind a request record can be parsed into.
DIAG_ROUTINE_START(r_f0e1, RoutineService_TestMixedOptions,
                   (std::uint8_t, std::uint16_t, std::array<std::uint8_t, 2>,
                    std::vector<std::uint8_t>),
                   layouts::Single<std::uint8_t>)

namespace routine_test {
namespace {

using diag::test::bytes_payload;
using diag::test::concat;
using diag::test::map_payload;
namespace r_c004 = zel::services::diag::r_c004;
namespace r_f0e1 = zel::services::diag::r_f0e1;
using Unlock = r_c004::RoutineService_UnlockProtectionOfVehicleDiagnosis;
using Unlock_fixture =
    Routine_fixture<Unlock, r_c004::RoutineService_UnlockProtectionOfVehicleDiagnosis_extension>;
using Mixed = r_f0e1::RoutineService_TestMixedOptions;
using Mixed_fixture = Routine_fixture<Mixed, r_f0e1::RoutineService_TestMixedOptions_extension>;

TEST_F(Unlock_fixture, StartSendsTheWholeRecordAndAppendsTheResultMembers) {
  // The empty record shows that the whole record is sent as a vector even when it holds nothing;
  // the three-byte record shows that its bytes pass through unchanged.
  const Bytes records[] = {{}, {0x0A, 0x0B, 0x0C}};
  // Return code 0 with three bytes: the result has two uint8 members, so only 0x5A and 0xA5 are
  // appended and the third byte is ignored without failing Start.
  platform::set_method_answer(1, {0, {0x5A, 0xA5, 0x99}});
  for (const auto& record : records) {
    SCOPED_TRACE("record of " + std::to_string(record.size()) + " bytes");
    // Reset on each pass so that it sees only its own append and log messages; calls are counted
    // relative to what the earlier pass left.
    response = {0xEE, 0xFF};
    platform::Log_sink::clear();
    const auto calls_before = platform::received_calls().size();

    EXPECT_EQ(run(Operation::start, record), Code::kPositiveResponse);

    EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x5A, 0xA5}));
    const auto calls = platform::received_calls();
    ASSERT_EQ(calls.size(), calls_before + 1);
    EXPECT_EQ(calls.back().method_id, 1);
    EXPECT_EQ(calls.back().interface_description, 0x00020000U);
    // The empty map comes first, then the record as a length-prefixed byte vector built by
    // bytes_payload.
    EXPECT_EQ(calls.back().payload, concat({map_payload({}), bytes_payload(record)}));

    const auto requests = logged("Method_call_request_tx");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].at("1_incident").at("4_method_id"), 1);
    // The log prints bytes as decimals, so 0x0A 0x0B 0x0C appear as 10, 11, 12.
    EXPECT_EQ(requests[0].at("2_data").dump(), record.empty()
                                                   ? R"({"1_map":{},"2_vector":[]})"
                                                   : R"({"1_map":{},"2_vector":[10,11,12]})");
    // The two result members 0x5A and 0xA5 are logged as 90 and 165.
    const auto answers = logged("Method_call_response_rx");
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].at("2_data").dump(),
              R"({"1_generated_type":{"1_uint8":90,"2_uint8":165}})");
  }
}

TEST_F(Unlock_fixture, StartReturnsTheOneCodeOfTheApplicationError) {
  struct Case {
    Bytes payload;
    int code;
  };
  // With return code 2 the first payload byte is the code Start returns; later bytes such as 0x44
  // or 0xFF are ignored.
  const Case cases[] = {{{0x33, 0x44}, 0x33}, {{0x22}, 0x22}, {{0x31, 0xFF}, 0x31}};
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.payload));
    platform::Log_sink::clear();
    platform::set_answer({2, test.payload});

    EXPECT_EQ(code_value(run(Operation::start, {0x01})), test.code);

    // A failed Start leaves the response exactly as the host passed it.
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
    const auto answers = logged("Method_call_response_rx");
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].at("2_data").at("1_string"),
              "Exception: RoutineService_UnlockProtectionOfVehicleDiagnosis::UDSServiceFailed::2");
  }
  // Built from 0x33, the exception still gives 2 in its text and from error(), which matches the
  // "::2" logged for every case whatever its code.
  const Unlock::UDSServiceFailed error(drim::dm::types::to_response_code(0x33));
  EXPECT_STREQ(error.what(),
               "RoutineService_UnlockProtectionOfVehicleDiagnosis::UDSServiceFailed::2");
  EXPECT_EQ(error.error(), 2);
}

TEST_F(Unlock_fixture, AResultOrErrorThatCannotBeDecodedIsRejectedAndAppendsNothing) {
  // A result of one byte is too short for the two uint8 members, an empty result has none, and an
  // error with no bytes has no code; each case is rejected.
  const platform::Answer answers[] = {{0, {0x5A}}, {0, {}}, {2, {}}};
  for (const auto& answer : answers) {
    SCOPED_TRACE("return code " + std::to_string(answer.return_code) + ", " +
                 std::to_string(answer.payload.size()) + " bytes");
    platform::set_answer(answer);
    EXPECT_EQ(run(Operation::start, {0x01}), Code::kGeneralReject);
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  }
}

// These operations answer positively without calling the service or logging, and they leave the
// response untouched.
TEST_F(Unlock_fixture, StopAndRequestResultsAnswerPositivelyAndSendNothing) {
  platform::Log_sink::clear();
  EXPECT_EQ(run(Operation::stop, {0x01, 0x02}), Code::kPositiveResponse);
  EXPECT_EQ(run(Operation::request_results, {0x01, 0x02}), Code::kPositiveResponse);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  EXPECT_TRUE(platform::received_calls().empty());
  EXPECT_TRUE(platform::Log_sink::records().empty());
}

TEST_F(Unlock_fixture, CancelWhileStartWaitsSendsCancelAndAbandonsStart) {
  // The platform never answers, so Start stays blocked until Cancel releases it.
  platform::set_answer_mode(platform::Answer_mode::never);
  std::promise<void> sent;
  // The canceller waits for Start's call (method 1) to be received, so Cancel is never sent before
  // Start.
  platform::set_call_observer([&sent](const platform::Received_call& call) {
    if (call.method_id == 1) {
      sent.set_value();
    }
  });

  Code code = Code::kGeneralReject;
  diag::test::with_watchdog([&] {
    std::thread canceller([&] {
      sent.get_future().wait();
      EXPECT_TRUE(extension->cancel({}));
    });
    code = run(Operation::start, {0x01});
    canceller.join();
  });

  // An abandoned Start still returns a positive response and appends nothing.
  EXPECT_EQ(code, Code::kPositiveResponse);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  // Start's call is followed by Cancel's (method 0), which carries four zero bytes.
  EXPECT_EQ(received_method_ids(), (std::vector<int>{1, 0}));
  EXPECT_EQ(platform::received_calls().back().payload, (Bytes{0x00, 0x00, 0x00, 0x00}));
  EXPECT_EQ(logged_method_ids("Method_call_request_cancelled"), std::vector<int>{1});
  // Cleared so that no later call reaches the lambda, which refers to this test's local promise.
  platform::set_call_observer(nullptr);
}

// ---- Parsing the request record by argument type ------------------------------

struct Mixed_case {
  DIAG_PRINTS_NAME(Mixed_case)
  const char* name;
  Bytes record;
  // False means parsing must fail with kIncorrectMessageLengthOrInvalidFormat and no call must go
  // out.
  bool sent;
};

class MixedStartArguments : public Mixed_fixture,
                            public ::testing::WithParamInterface<Mixed_case> {};

// Record 01 02 03 04 05 reads as uint8 1, uint16 0x0203 = 515, array 04 05, and the vector gets
// whatever follows.
TEST_P(MixedStartArguments, AreReadInOrderBigEndianWithTheVectorTakingTheRest) {
  const auto& param = GetParam();
  platform::set_answer({0, {0x01}});

  const Code code = run(Operation::start, param.record);

  // Records shorter than five bytes fail before any call is made.
  if (!param.sent) {
    EXPECT_EQ(code, Code::kIncorrectMessageLengthOrInvalidFormat);
    EXPECT_TRUE(platform::received_calls().empty());
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
    return;
  }
  EXPECT_EQ(code, Code::kPositiveResponse);
  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 1U);
  // The map, then the uint8, the uint16 and the array and vector behind their
  // length fields.
  const Bytes rest(param.record.begin() + 5, param.record.end());
  EXPECT_EQ(
      calls[0].payload,
      concat(
          {map_payload({}), {0x01, 0x02, 0x03}, bytes_payload({0x04, 0x05}), bytes_payload(rest)}));
  const auto requests = logged("Method_call_request_tx");
  ASSERT_EQ(requests.size(), 1U);
  // Built as a JSON array so that the bytes print as decimals, as the log writes them.
  nlohmann::json rest_json = nlohmann::json::array();
  for (const auto byte : rest) {
    rest_json.push_back(byte);
  }
  EXPECT_EQ(requests[0].at("2_data").dump(),
            R"({"1_map":{},"2_uint8":1,"3_uint16":515,"4_array":[4,5],"5_vector":)" +
                rest_json.dump() + "}");
}

// The cases are: nothing at all, a record cut inside the uint16, a record cut inside the array,
// exactly five bytes (an empty vector), and two extra bytes that become the vector.
INSTANTIATE_TEST_SUITE_P(
    Records, MixedStartArguments,
    ::testing::Values(
        Mixed_case{"empty", {}, false}, Mixed_case{"uint16_cut", {0x01, 0x02}, false},
        Mixed_case{"array_cut", {0x01, 0x02, 0x03, 0x04}, false},
        Mixed_case{"vector_empty", {0x01, 0x02, 0x03, 0x04, 0x05}, true},
        Mixed_case{"vector_takes_the_rest", {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}, true}),
    case_name<Mixed_case>);

}  // namespace
}  // namespace routine_test
