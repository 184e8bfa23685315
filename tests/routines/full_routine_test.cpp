/*
 * Tests the diagnostic routine extension for 0x0300 through Routine_fixture, with start, stop,
 * request results and cancel run against a scripted platform. Each test checks the returned code,
 * the calls sent (method id, payload, interface description), the log records and the response
 * record, which tests expect to stay 0xEE 0xFF unless request results succeeds. Parameterised
 * suites cover start record parsing, the application error code of each operation, the three-code
 * UDSServiceFailed error shared by nine routines, the failure paths and the cases without a proxy.
 * The last test runs the 0x0301 routine through the same steps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/someip/someip.hpp"
#include "services/r_0300/r_0300.hpp"
#include "services/r_0301/r_0301.hpp"
#include "services/r_0318/r_0318.hpp"
#include "services/r_0366/r_0366.hpp"
#include "services/r_03e7/r_03e7.hpp"
#include "services/r_0f03/r_0f03.hpp"
#include "services/r_b11e/r_b11e.hpp"
#include "services/r_c00e/r_c00e.hpp"
#include "services/r_c010/r_c010.hpp"
#include "tests/routines/routine_fixture.hpp"
#include "tests/support/expect_throw.hpp"
#include "tests/support/payloads.hpp"

namespace routine_test {
namespace {

namespace r_0300 = zel::services::diag::r_0300;
namespace r_0301 = zel::services::diag::r_0301;
using diag::test::concat;
using diag::test::expect_throw_with;
using Statistics = r_0300::RoutineService_HvlmResetChargingStatistics;
using Statistics_fixture =
    Routine_fixture<Statistics, r_0300::RoutineService_HvlmResetChargingStatistics_extension>;

// The payload expected when the meta information is empty; stop, request results and cancel send
// only this.
const Bytes empty_meta_bytes{0x00, 0x00, 0x00, 0x00};

// The loop order for the operation suites; cancel is left out because it returns a bool rather
// than a Code.
constexpr Operation all_operations[] = {Operation::start, Operation::stop,
                                        Operation::request_results};

// ---- Start: the request record becomes the three option bytes ---------------

struct Start_record_case {
  DIAG_PRINTS_NAME(Start_record_case)
  const char* name;
  // The request record handed to start.
  Bytes record;
  // Whether start should send a call, which happens only for records of at least three bytes.
  bool sent;
};

class StartRecordParsing : public Statistics_fixture,
                           public ::testing::WithParamInterface<Start_record_case> {};

TEST_P(StartRecordParsing, TakesTheFirstThreeBytesOrRejectsAShortRecord) {
  const auto& param = GetParam();
  ext::Record request = param.record;
  const ext::Meta_info meta;

  const Code code = extension->start(request, meta, response);

  // start may only read the request record, never change it.
  EXPECT_EQ(request, param.record) << "the request record is only read";
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  if (param.sent) {
    EXPECT_EQ(code, Code::kPositiveResponse);
    const auto calls = platform::received_calls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].method_id, 2);
    // The payload ends with the first three record bytes, so the fourth byte of the "longer" case
    // is never sent.
    EXPECT_EQ(calls[0].payload,
              (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(calls[0].interface_description, 0x00040000U);
  } else {
    // A record shorter than three bytes is rejected before any call is sent or logged.
    EXPECT_EQ(code, Code::kIncorrectMessageLengthOrInvalidFormat);
    EXPECT_TRUE(platform::received_calls().empty());
    EXPECT_TRUE(logged("Method_call_request_tx").empty());
  }
}

// Records of three and four bytes are accepted; records of zero, one and two bytes are rejected.
INSTANTIATE_TEST_SUITE_P(Records, StartRecordParsing,
                         ::testing::Values(Start_record_case{"exact", {0x0A, 0x0B, 0x0C}, true},
                                           Start_record_case{
                                               "longer", {0x0A, 0x0B, 0x0C, 0x0D}, true},
                                           Start_record_case{"empty", {}, false},
                                           Start_record_case{"one_byte", {0x0A}, false},
                                           Start_record_case{"two_bytes", {0x0A, 0x0B}, false}),
                         case_name<Start_record_case>);

// ---- What each request sends and logs ----------------------------------------

TEST_F(Statistics_fixture, StartSendsTheMetaInformationAndTheOptionBytesAndLogsBoth) {
  // Runs start with three option bytes and a meta map of one entry.
  EXPECT_EQ(run(Operation::start, {0x0A, 0x0B, 0x0C}, {{"k", "v"}}), Code::kPositiveResponse);

  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].method_id, 2);
  EXPECT_EQ(calls[0].payload,
            (Bytes{0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x6B, 0x00, 0x00,
                   0x00, 0x01, 0x76, 0x00, 0x00, 0x00, 0x03, 0x0A, 0x0B, 0x0C}));
  const auto requests = logged("Method_call_request_tx");
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].at("1_incident").at("4_method_id"), 2);
  // The logged data shows the meta map and the option bytes in decimal, so 0x0A 0x0B 0x0C appear
  // as 10, 11 and 12.
  EXPECT_EQ(requests[0].at("2_data").dump(), R"({"1_map":{"k":"v"},"2_array":[10,11,12]})");
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF})) << "start has no result";
  const auto answers = logged("Method_call_response_rx");
  ASSERT_EQ(answers.size(), 1U);
  // A successful answer logs error code 0 and no data part.
  EXPECT_EQ(answers[0].at("1_incident").at("5_error_code"), 0);
  EXPECT_FALSE(answers[0].contains("2_data"));
  EXPECT_TRUE(logged("Method_call_request_cancelled").empty())
      << "an answered call is not abandoned";
}

TEST_F(Statistics_fixture, ACancelAnsweredWithAnApplicationErrorIsLoggedAsAnUnrecognisedCode) {
  // Every method answers with return code 2 and three code bytes. cancel still returns true, but
  // its answer is logged as an unrecognised code under method id 0.
  platform::set_answer({2, {0x31, 0x22, 0x24}});

  EXPECT_TRUE(extension->cancel({}));

  EXPECT_EQ(logged_method_ids("Method_call_response_invalid_code"), std::vector<int>{0});
  EXPECT_TRUE(logged("Method_call_response_rx").empty());
}

TEST_F(Statistics_fixture,
       StopRequestResultsAndCancelSendTheMetaInformationAloneWhateverTheRecord) {
  // One row per request: how to send it, and the method id its call must carry.
  struct Sent {
    const char* name;
    std::function<void(const ext::Record&)> send;
    std::uint16_t method_id;
  };
  const Sent requests[] = {
      {"stop",
       [this](const ext::Record& record) {
         EXPECT_EQ(run(Operation::stop, record), Code::kPositiveResponse);
       },
       3},
      {"request_results",
       [this](const ext::Record& record) {
         // Request results needs a one-byte answer to end with a positive response.
         platform::set_method_answer(1, {0, {0x01}});
         EXPECT_EQ(run(Operation::request_results, record), Code::kPositiveResponse);
       },
       1},
      {"cancel", [this](const ext::Record&) { EXPECT_TRUE(extension->cancel({})); }, 0},
  };
  // An empty record and a ten-byte one; both must produce the same bare meta payload.
  const Bytes records[] = {{}, Bytes(10, 0x5A)};
  for (const auto& request : requests) {
    for (const auto& record : records) {
      SCOPED_TRACE(std::string(request.name) + " with a record of " +
                   std::to_string(record.size()) + " bytes");
      // Calls pile up across the loop, so only the growth is checked; the log is cleared for each
      // round.
      const auto calls_before = platform::received_calls().size();
      platform::Log_sink::clear();

      request.send(record);

      const auto calls = platform::received_calls();
      ASSERT_EQ(calls.size(), calls_before + 1);
      EXPECT_EQ(calls.back().method_id, request.method_id);
      EXPECT_EQ(calls.back().payload, empty_meta_bytes);
      const auto logs = logged("Method_call_request_tx");
      ASSERT_EQ(logs.size(), 1U);
      EXPECT_EQ(logs[0].at("1_incident").at("4_method_id"), request.method_id);
      // An empty meta map and no array part, whatever the record held.
      EXPECT_EQ(logs[0].at("2_data").dump(), R"({"1_map":{}})");
    }
  }
}

// ---- The result of RequestResults -------------------------------------------

TEST_F(Statistics_fixture, RequestResultsAppendsTheResultByteBehindWhatTheRecordHeld) {
  struct Answer {
    Bytes payload;
    const char* logged_result;
  };
  // Only the first byte is used, both in the response and in the log, where 0x5A is shown as 90.
  const Answer answers[] = {{{0x5A}, R"({"1_generated_type":{"1_uint8":90}})"},
                            {{0x5A, 0x5B, 0x5C}, R"({"1_generated_type":{"1_uint8":90}})"},
                            {{0x02}, R"({"1_generated_type":{"1_uint8":2}})"}};
  for (const auto& answer : answers) {
    SCOPED_TRACE(::testing::PrintToString(answer.payload));
    // Restored for each round, because a success appends to the response.
    response = {0xEE, 0xFF};
    platform::Log_sink::clear();
    platform::set_method_answer(1, {0, answer.payload});

    EXPECT_EQ(run(Operation::request_results), Code::kPositiveResponse);

    // The result byte is appended after the two bytes the record already held.
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF, answer.payload[0]}));
    const auto logged_answers = logged("Method_call_response_rx");
    ASSERT_EQ(logged_answers.size(), 1U);
    EXPECT_EQ(logged_answers[0].at("2_data").dump(), answer.logged_result);
  }
}

TEST_F(Statistics_fixture, RequestResultsWithAnEmptyResultIsRejectedAndAppendsNothing) {
  platform::set_method_answer(1, {0, {}});

  // Decoding an empty result reads past the buffer's end, which gives a general reject and a
  // deserializer exception log for method 1.
  EXPECT_EQ(run(Operation::request_results), Code::kGeneralReject);

  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  const auto failures = logged("Method_call_deserializer_exception");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].at("1_incident").at("4_method_id"), 1);
  EXPECT_EQ(failures[0].at("2_data").at("1_string"), "Read beyond the end of the data buffer");
}

// ---- Application errors: each operation returns its own code -----------------

struct Application_error_case {
  DIAG_PRINTS_NAME(Application_error_case)
  const char* name;
  // The payload of the return-code-2 answer given to every method.
  Bytes payload;
  Code start;
  Code stop;
  Code request_results;
  // Whether the payload has the three bytes needed to decode the error.
  bool decodable;
};

class ApplicationErrorCodes : public Statistics_fixture,
                              public ::testing::WithParamInterface<Application_error_case> {};

TEST_P(ApplicationErrorCodes, EachOperationReturnsTheCodeThatBelongsToIt) {
  const auto& param = GetParam();
  platform::set_answer({2, param.payload});
  for (const Operation operation : all_operations) {
    SCOPED_TRACE(name_of(operation));
    platform::Log_sink::clear();
    // Picks the code this case expects for the operation being run.
    const Code expected = operation == Operation::start  ? param.start
                          : operation == Operation::stop ? param.stop
                                                         : param.request_results;

    // Compares numeric values, so a mismatch prints as numbers.
    EXPECT_EQ(code_value(run(operation, {0x01, 0x02, 0x03})), code_value(expected));

    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
    const auto id = full_method_id(operation);
    if (param.decodable) {
      const auto answers = logged("Method_call_response_rx");
      ASSERT_EQ(answers.size(), 1U);
      EXPECT_EQ(answers[0].at("1_incident").at("4_method_id"), id);
      EXPECT_EQ(answers[0].at("1_incident").at("5_error_code"), 2);
      EXPECT_EQ(answers[0].at("2_data").at("1_string"),
                "Exception: RoutineService_HvlmResetChargingStatistics::UDSServiceFailed::2");
    } else {
      // An undecodable payload is logged as a deserializer exception under the operation's own
      // method id, with no response record logged.
      EXPECT_EQ(logged_method_ids("Method_call_deserializer_exception"), std::vector<int>{id});
      EXPECT_TRUE(logged("Method_call_response_rx").empty());
    }
  }
}

// Turns a raw byte into a Code through to_response_code; constexpr so it can fill the case tables.
constexpr Code code(std::uint8_t value) { return drim::dm::types::to_response_code(value); }

// For {0x31, 0x22, 0x24}, start returns code(0x22), stop code(0x24) and request results
// code(0x31): byte 1 goes to start, byte 2 to stop and byte 0 to request results. A fourth byte is
// ignored, a zero byte passes on as code(0x00), and fewer than three bytes rejects all three
// operations.
INSTANTIATE_TEST_SUITE_P(
    Payloads, ApplicationErrorCodes,
    ::testing::Values(
        Application_error_case{
            "three_codes", {0x31, 0x22, 0x24}, code(0x22), code(0x24), code(0x31), true},
        Application_error_case{"extra_bytes_ignored",
                               {0x31, 0x22, 0x24, 0x99},
                               code(0x22),
                               code(0x24),
                               code(0x31),
                               true},
        Application_error_case{"start_code_zero_passed_on",
                               {0x31, 0x00, 0x24},
                               code(0x00),
                               code(0x24),
                               code(0x31),
                               true},
        Application_error_case{
            "other_codes", {0x11, 0x22, 0x33}, code(0x22), code(0x33), code(0x11), true},
        Application_error_case{
            "other_codes_start_zero", {0x11, 0x00, 0x33}, code(0x00), code(0x33), code(0x11), true},
        Application_error_case{"two_bytes",
                               {0x31, 0x22},
                               Code::kGeneralReject,
                               Code::kGeneralReject,
                               Code::kGeneralReject,
                               false},
        Application_error_case{
            "empty", {}, Code::kGeneralReject, Code::kGeneralReject, Code::kGeneralReject, false}),
    case_name<Application_error_case>);

// ---- The three-code error of each routine of this form ------------------------

using Factory = std::exception_ptr (*)(std::uint8_t, const Bytes&);

// What a handler for the row's own error class finds: its three codes in
// request results, start, stop order; no codes when it is not that class.
struct Three_codes_caught {
  // The three codes in member_1, member_2, member_3 order, followed by the exception's text and
  // error number.
  std::vector<int> codes;
  std::string what;
  int error = 0;
};

struct Three_code_row {
  DIAG_PRINTS_NAME(Three_code_row)
  const char* name;
  const char* text;
  Factory start_error;
  Factory stop_error;
  Factory request_results_error;
  Factory cancel_error;
  // These fields hold captureless lambdas converted to function pointers, so each row is a plain
  // aggregate of one routine's operations.
  Three_codes_caught (*catch_own)(const std::exception_ptr&);
  Three_codes_caught (*from_payload)(const Bytes&);
  // Takes the bytes already written by value, serializes the error behind them and returns the
  // result.
  Bytes (*serialized)(const Bytes& codes, Bytes written);
};

template <typename Service>
Three_codes_caught caught(const typename Service::UDSServiceFailed& error) {
  // Reads the members in declaration order; the tests expect them to hold the request results,
  // start and stop codes.
  return {{code_value(error.member_1), code_value(error.member_2), code_value(error.member_3)},
          error.what(),
          error.error()};
}

template <typename Service>
Three_code_row three_code_row(const char* name, const char* text) {
  using Failed = typename Service::UDSServiceFailed;
  // Builds one row from the Service's four GetApplicationErrorExceptionPtr functions and three
  // helpers bound to its UDSServiceFailed.
  return {
      name,
      text,
      &Service::Start::GetApplicationErrorExceptionPtr,
      &Service::Stop::GetApplicationErrorExceptionPtr,
      &Service::RequestResults::GetApplicationErrorExceptionPtr,
      &Service::Cancel::GetApplicationErrorExceptionPtr,
      [](const std::exception_ptr& error) {
        return diag::test::caught_as<Failed>(error, &caught<Service>);
      },
      [](const Bytes& payload) { return caught<Service>(Failed(payload)); },
      [](const Bytes& codes, Bytes written) {
        drim::com::someip::serialization::Serializer serializer(written);
        // codes.at throws out_of_range if fewer than three codes are given.
        Failed(code(codes.at(0)), code(codes.at(1)), code(codes.at(2))).serialize(serializer);
        return written;
      },
  };
}

class ThreeCodeError : public ::testing::TestWithParam<Three_code_row> {};

TEST_P(ThreeCodeError, HoldsTheCodesInRequestResultsStartStopOrder) {
  const auto& service = GetParam();
  const Bytes payloads[] = {
      {0x31, 0x22, 0x24, 0x99}, {0x22, 0x31, 0x24}, {0x22, 0x31, 0x24, 0x00},
      {0x11, 0x22, 0x33},       {0x31, 0x22, 0x10}, {0x31, 0x22, 0x10, 0x0A, 0x0B},
      {0x00, 0x00, 0x00},       {0x11, 0x00, 0x33},
  };
  for (const auto& payload : payloads) {
    SCOPED_TRACE(::testing::PrintToString(payload));
    // The expected codes are the first three payload bytes in order, the same for every factory.
    const std::vector<int> expected{payload[0], payload[1], payload[2]};
    const Factory factories[] = {service.start_error, service.stop_error,
                                 service.request_results_error};
    for (const Factory factory : factories) {
      // Return code 2 is the one the tests expect to yield an application error.
      const std::exception_ptr error = factory(2, payload);
      ASSERT_NE(error, nullptr);
      const Three_codes_caught found = service.catch_own(error);
      EXPECT_EQ(found.codes, expected) << "not the routine's own error with the payload's codes";
      EXPECT_EQ(found.what, service.text);
      EXPECT_EQ(found.error, 2);
    }
    const Three_codes_caught built = service.from_payload(payload);
    EXPECT_EQ(built.codes, expected);
    EXPECT_EQ(built.what, service.text);
    EXPECT_EQ(built.error, 2);
  }
}

TEST_P(ThreeCodeError, AShortPayloadCannotBuildIt) {
  const auto& service = GetParam();
  // Payloads of zero, one and two bytes must all throw out_of_range with the read-beyond-end
  // message, from every factory and from the constructor.
  for (const Bytes& payload : {Bytes{}, Bytes{0x31}, Bytes{0x31, 0x22}}) {
    SCOPED_TRACE(payload.size());
    for (const Factory factory :
         {service.start_error, service.stop_error, service.request_results_error}) {
      expect_throw_with<std::out_of_range>([&] { factory(2, payload); },
                                           "Read beyond the end of the data buffer");
    }
    expect_throw_with<std::out_of_range>([&] { service.from_payload(payload); },
                                         "Read beyond the end of the data buffer");
  }
}

TEST_P(ThreeCodeError, OtherReturnCodesAndCancelAnswersCarryNone) {
  const auto& service = GetParam();
  // Covers all 256 return codes: every code except 2 yields null from the three factories, and
  // cancel yields null even for 2.
  for (int code = 0; code <= 0xFF; ++code) {
    for (const Bytes& payload : {Bytes{}, Bytes{0x22, 0x31, 0x24}}) {
      SCOPED_TRACE("return code " + std::to_string(code) + ", " +
                   ::testing::PrintToString(payload));
      const auto return_code = static_cast<std::uint8_t>(code);
      if (code != 2) {
        EXPECT_EQ(service.start_error(return_code, payload), nullptr);
        EXPECT_EQ(service.stop_error(return_code, payload), nullptr);
        EXPECT_EQ(service.request_results_error(return_code, payload), nullptr);
      }
      EXPECT_EQ(service.cancel_error(return_code, payload), nullptr);
    }
  }
}

TEST_P(ThreeCodeError, SerializesItsCodesInFieldOrderBehindTheBytesAlreadyWritten) {
  const auto& service = GetParam();
  struct Case {
    Bytes codes;
    Bytes before;
  };
  const Case cases[] = {
      {{0x31, 0x22, 0x24}, {0x77}},
      {{0x31, 0x22, 0x10}, {0xAA}},
      {{0x22, 0x31, 0x24}, {}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.codes) + " behind " +
                 ::testing::PrintToString(test.before));

    const Bytes written = service.serialized(test.codes, test.before);

    // The codes must be appended after the existing bytes, with those bytes kept as they were.
    ASSERT_EQ(written, concat({test.before, test.codes}));
    // Takes only the appended part so it can be decoded back.
    const Bytes appended(written.begin() + static_cast<std::ptrdiff_t>(test.before.size()),
                         written.end());
    // Round trip: decoding the appended bytes gives back the same three codes.
    EXPECT_EQ(service.from_payload(appended).codes,
              (std::vector<int>{test.codes[0], test.codes[1], test.codes[2]}));
  }
}

namespace diag_services = zel::services::diag;

// Nine routines share this error form; each row's name becomes its test name through case_name.
INSTANTIATE_TEST_SUITE_P(
    Routines, ThreeCodeError,
    ::testing::Values(
        three_code_row<Statistics>(
            "0x0300", "RoutineService_HvlmResetChargingStatistics::UDSServiceFailed::2"),
        three_code_row<r_0301::RoutineService_HvlmResetChargingProfiles>(
            "0x0301", "RoutineService_HvlmResetChargingProfiles::UDSServiceFailed::2"),
        three_code_row<
            diag_services::r_0f03::RoutineService_SecResetCounterFirewallAndEthernetPortStatistics>(
            "0x0F03",
            "RoutineService_SecResetCounterFirewallAndEthernetPortStatistics::UDSServiceFailed::2"),
        three_code_row<
            diag_services::r_b11e::RoutineService_ResetCounterInvalidSomeipMessagesProtocolVersion>(
            "0xB11E",
            "RoutineService_ResetCounterInvalidSomeipMessagesProtocolVersion::UDSServiceFailed::2"),
        three_code_row<
            diag_services::r_0318::RoutineService_DriverNotificationHandlerWarnIDTrigger>(
            "0x0318", "RoutineService_DriverNotificationHandlerWarnIDTrigger::UDSServiceFailed::2"),
        three_code_row<diag_services::r_0366::RoutineService_ResetOfAllAdaptions>(
            "0x0366", "RoutineService_ResetOfAllAdaptions::UDSServiceFailed::2"),
        three_code_row<diag_services::r_03e7::RoutineService_ResetToFactorySetting>(
            "0x03E7", "RoutineService_ResetToFactorySetting::UDSServiceFailed::2"),
        three_code_row<diag_services::r_c00e::RoutineService_CheckUpdate>(
            "0xC00E", "RoutineService_CheckUpdate::UDSServiceFailed::2"),
        three_code_row<diag_services::r_c010::RoutineService_StartUpdate>(
            "0xC010", "RoutineService_StartUpdate::UDSServiceFailed::2")),
    case_name<Three_code_row>);

// ---- Every failure leaves the response record as the host passed it ----------

struct Failure_case {
  DIAG_PRINTS_NAME(Failure_case)
  const char* name;
  // Sets up the failure before any operation runs.
  std::function<void()> arrange;
  // The code that all three operations must return.
  Code code;
};

class FailurePaths : public Statistics_fixture,
                     public ::testing::WithParamInterface<Failure_case> {};

TEST_P(FailurePaths, RejectAndLeaveTheResponseRecordUntouched) {
  const auto& param = GetParam();
  param.arrange();
  for (const Operation operation : all_operations) {
    SCOPED_TRACE(name_of(operation));
    EXPECT_EQ(code_value(run(operation, {0x01, 0x02, 0x03})), code_value(param.code));
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailurePaths,
    ::testing::Values(Failure_case{"service_not_available", [] { platform::set_availability(0); },
                                   Code::kGeneralReject},
                      Failure_case{"call_method_throws", [] { platform::set_call_throws(true); },
                                   Code::kGeneralReject},
                      Failure_case{
                          "handler_dropped_unanswered",
                          [] { platform::set_answer_mode(platform::Answer_mode::drop_handler); },
                          Code::kGeneralReject},
                      Failure_case{"transport_error_81",
                                   [] {
                                     platform::set_answer({0x81, {}});
                                   },
                                   Code::kGeneralReject},
                      Failure_case{"transport_error_82",
                                   [] {
                                     platform::set_answer({0x82, {0x31, 0x22, 0x24}});
                                   },
                                   Code::kGeneralReject},
                      Failure_case{"transport_error_86",
                                   [] {
                                     platform::set_answer({0x86, {}});
                                   },
                                   Code::kGeneralReject},
                      Failure_case{"not_available_code",
                                   [] {
                                     platform::set_answer({0xFF, {}});
                                   },
                                   Code::kGeneralReject},
                      Failure_case{"unrecognised_code",
                                   [] {
                                     platform::set_answer({0x01, {0x31, 0x22, 0x24}});
                                   },
                                   Code::kGeneralReject}),
    case_name<Failure_case>);

TEST_F(Statistics_fixture, ServiceNotAvailableSendsNothing) {
  // With availability 0, no operation may send a call or log a request.
  platform::set_availability(0);
  for (const Operation operation : all_operations) {
    run(operation, {0x01, 0x02, 0x03});
  }
  EXPECT_TRUE(platform::received_calls().empty());
  EXPECT_TRUE(logged("Method_call_request_tx").empty());
}

// ---- Without a proxy --------------------------------------------------------

enum class No_proxy { search_never_started, never_found, found_list_emptied };

class WithoutProxy : public Statistics_fixture, public ::testing::WithParamInterface<No_proxy> {};

TEST_P(WithoutProxy, EveryOperationIsRejectedAndCancelIsRefused) {
  // Reporting an empty list to the fixture's search drops the proxy it had found.
  if (GetParam() == No_proxy::found_list_emptied) {
    report({});
  } else {
    // A fresh extension has no search; for never_found it then starts one that no report reaches.
    extension = std::make_unique<r_0300::RoutineService_HvlmResetChargingStatistics_extension>();
    if (GetParam() == No_proxy::never_found) {
      extension->start_find_service("1");
    }
  }
  platform::Log_sink::clear();
  for (const Operation operation : all_operations) {
    SCOPED_TRACE(name_of(operation));
    EXPECT_EQ(run(operation, {0x01, 0x02, 0x03}), Code::kGeneralReject);
    EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  }
  // Without a proxy, cancel returns false.
  EXPECT_FALSE(extension->cancel({}));
  EXPECT_TRUE(platform::received_calls().empty());
  // Nothing at all is logged once the log has been cleared.
  EXPECT_TRUE(platform::Log_sink::records().empty());
}

INSTANTIATE_TEST_SUITE_P(Searches, WithoutProxy,
                         ::testing::Values(No_proxy::search_never_started, No_proxy::never_found,
                                           No_proxy::found_list_emptied),
                         [](const auto& test) {
                           // Names each case; the default branch covers found_list_emptied.
                           switch (test.param) {
                             case No_proxy::search_never_started:
                               return std::string("search_never_started");
                             case No_proxy::never_found:
                               return std::string("never_found");
                             default:
                               return std::string("found_list_emptied");
                           }
                         });

// ---- The other routine of this form -----------------------------------------

using Profiles = r_0301::RoutineService_HvlmResetChargingProfiles;
using Profiles_fixture =
    Routine_fixture<Profiles, r_0301::RoutineService_HvlmResetChargingProfiles_extension>;

TEST_F(Profiles_fixture, SearchesItsOwnServiceAndRunsTheSameFourMethods) {
  // The fixture's search is recorded under the 0x0301 service name.
  ASSERT_FALSE(platform::find_requests().empty());
  EXPECT_EQ(platform::find_requests().back().service,
            "zel::services::diag::r_0301::RoutineService_HvlmResetChargingProfiles");

  // A five-byte record; calls[0] shows only its first three bytes were sent.
  EXPECT_EQ(run(Operation::start, {0x01, 0x02, 0x03, 0x04, 0x05}), Code::kPositiveResponse);
  platform::set_method_answer(1, {0, {0x07, 0x08, 0x09}});
  EXPECT_EQ(run(Operation::request_results), Code::kPositiveResponse);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x07}));
  // Both setters are used so that all three methods answer with code 2. For {0x22, 0x31, 0x24},
  // start then returns 0x31, stop 0x24 and request results 0x22.
  platform::set_answer({2, {0x22, 0x31, 0x24}});
  platform::set_method_answer(1, {2, {0x22, 0x31, 0x24}});
  EXPECT_EQ(code_value(run(Operation::start, {0x01, 0x02, 0x03})), 0x31);
  EXPECT_EQ(code_value(run(Operation::stop)), 0x24);
  EXPECT_EQ(code_value(run(Operation::request_results)), 0x22);
  // The failed request results leaves the 0x07 appended earlier in place.
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x07}));

  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 5U);
  EXPECT_EQ(calls[0].payload,
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03}));
  EXPECT_EQ(calls[0].interface_description, 0x00040000U);
  // Five calls in order: start, request results, start, stop, request results.
  EXPECT_EQ(received_method_ids(), (std::vector<int>{2, 1, 2, 3, 1}));
  EXPECT_EQ(logged("Method_call_response_rx").back().at("2_data").at("1_string"),
            "Exception: RoutineService_HvlmResetChargingProfiles::UDSServiceFailed::2");
}

}  // namespace
}  // namespace routine_test
