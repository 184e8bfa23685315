#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/someip/someip.hpp"
#include "services/r_0300/r_0300.hpp"
#include "services/r_0301/r_0301.hpp"
#include "tests/routines/routine_fixture.hpp"

namespace routine_test {
namespace {

namespace r_0300 = zel::services::diag::r_0300;
namespace r_0301 = zel::services::diag::r_0301;
using Statistics = r_0300::RoutineService_HvlmResetChargingStatistics;
using Statistics_fixture =
    Routine_fixture<Statistics, r_0300::RoutineService_HvlmResetChargingStatistics_extension>;

const Bytes empty_meta_bytes{0x00, 0x00, 0x00, 0x00};

constexpr Operation all_operations[] = {Operation::start, Operation::stop,
                                        Operation::request_results};

// ---- Start: the request record becomes the three option bytes ---------------

struct Start_record_case {
  DIAG_PRINTS_NAME(Start_record_case)
  const char* name;
  Bytes record;
  bool sent;
};

class StartRecordParsing : public Statistics_fixture,
                           public ::testing::WithParamInterface<Start_record_case> {};

TEST_P(StartRecordParsing, TakesTheFirstThreeBytesOrRejectsAShortRecord) {
  const auto& param = GetParam();
  ext::Record request = param.record;
  const ext::Meta_info meta;

  const Code code = extension->start(request, meta, response);

  EXPECT_EQ(request, param.record) << "the request record is only read";
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  if (param.sent) {
    EXPECT_EQ(code, Code::kPositiveResponse);
    const auto calls = platform::received_calls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].method_id, 2);
    EXPECT_EQ(calls[0].payload,
              (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x0A, 0x0B, 0x0C}));
    EXPECT_EQ(calls[0].interface_description, 0x00040000U);
  } else {
    EXPECT_EQ(code, Code::kIncorrectMessageLengthOrInvalidFormat);
    EXPECT_TRUE(platform::received_calls().empty());
    EXPECT_TRUE(logged("Method_call_request_tx").empty());
  }
}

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
  EXPECT_EQ(requests[0].at("2_data").dump(), R"({"1_map":{"k":"v"},"2_array":[10,11,12]})");
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF})) << "start has no result";
  const auto answers = logged("Method_call_response_rx");
  ASSERT_EQ(answers.size(), 1U);
  EXPECT_EQ(answers[0].at("1_incident").at("5_error_code"), 0);
  EXPECT_FALSE(answers[0].contains("2_data"));
  EXPECT_TRUE(logged("Method_call_request_cancelled").empty())
      << "an answered call is not abandoned";
}

TEST_F(Statistics_fixture, ACancelAnsweredWithAnApplicationErrorIsLoggedAsAnUnrecognisedCode) {
  platform::set_answer({2, {0x31, 0x22, 0x24}});

  EXPECT_TRUE(extension->cancel({}));

  EXPECT_EQ(logged_method_ids("Method_call_response_invalid_code"), std::vector<int>{0});
  EXPECT_TRUE(logged("Method_call_response_rx").empty());
}

TEST_F(Statistics_fixture,
       StopRequestResultsAndCancelSendTheMetaInformationAloneWhateverTheRecord) {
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
         platform::set_method_answer(1, {0, {0x01}});
         EXPECT_EQ(run(Operation::request_results, record), Code::kPositiveResponse);
       },
       1},
      {"cancel", [this](const ext::Record&) { EXPECT_TRUE(extension->cancel({})); }, 0},
  };
  const Bytes records[] = {{}, Bytes(10, 0x5A)};
  for (const auto& request : requests) {
    for (const auto& record : records) {
      SCOPED_TRACE(std::string(request.name) + " with a record of " +
                   std::to_string(record.size()) + " bytes");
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
      EXPECT_EQ(logs[0].at("2_data").dump(), R"({"1_map":{}})");
    }
  }
}

// ---- The result of RequestResults -------------------------------------------

TEST_F(Statistics_fixture, RequestResultsAppendsTheResultByteBehindWhatTheRecordHeld) {
  const Bytes payloads[] = {{0x5A}, {0x5A, 0x5B, 0x5C}};
  for (const auto& payload : payloads) {
    SCOPED_TRACE("payload of " + std::to_string(payload.size()) + " bytes");
    response = {0xEE, 0xFF};
    platform::Log_sink::clear();
    platform::set_method_answer(1, {0, payload});

    EXPECT_EQ(run(Operation::request_results), Code::kPositiveResponse);

    EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x5A}));
    const auto answers = logged("Method_call_response_rx");
    ASSERT_EQ(answers.size(), 1U);
    EXPECT_EQ(answers[0].at("2_data").dump(), R"({"1_generated_type":{"1_uint8":90}})");
  }
}

TEST_F(Statistics_fixture, RequestResultsWithAnEmptyResultIsRejectedAndAppendsNothing) {
  platform::set_method_answer(1, {0, {}});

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
  Bytes payload;
  Code start;
  Code stop;
  Code request_results;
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
    const Code expected = operation == Operation::start  ? param.start
                          : operation == Operation::stop ? param.stop
                                                         : param.request_results;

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
      EXPECT_EQ(logged_method_ids("Method_call_deserializer_exception"), std::vector<int>{id});
      EXPECT_TRUE(logged("Method_call_response_rx").empty());
    }
  }
}

constexpr Code code(std::uint8_t value) { return drim::dm::types::to_response_code(value); }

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
        Application_error_case{"two_bytes",
                               {0x31, 0x22},
                               Code::kGeneralReject,
                               Code::kGeneralReject,
                               Code::kGeneralReject,
                               false},
        Application_error_case{
            "empty", {}, Code::kGeneralReject, Code::kGeneralReject, Code::kGeneralReject, false}),
    case_name<Application_error_case>);

TEST(ThreeCodeError, HoldsTheCodesInRequestResultsStartStopOrder) {
  const Statistics::UDSServiceFailed from_payload(Bytes{0x31, 0x22, 0x24, 0x99});
  EXPECT_EQ(code_value(from_payload.member_1), 0x31);
  EXPECT_EQ(code_value(from_payload.member_2), 0x22);
  EXPECT_EQ(code_value(from_payload.member_3), 0x24);
  EXPECT_STREQ(from_payload.what(),
               "RoutineService_HvlmResetChargingStatistics::UDSServiceFailed::2");
  EXPECT_EQ(from_payload.error(), 2);

  const Statistics::UDSServiceFailed from_codes(code(0x31), code(0x22), code(0x24));
  Bytes written{0x77};
  drim::com::someip::serialization::Serializer serializer(written);
  from_codes.serialize(serializer);
  EXPECT_EQ(written, (Bytes{0x77, 0x31, 0x22, 0x24}));
}

TEST(ThreeCodeError, AShortPayloadCannotBuildIt) {
  for (const Bytes& payload : {Bytes{}, Bytes{0x31}, Bytes{0x31, 0x22}}) {
    SCOPED_TRACE(payload.size());
    try {
      const Statistics::UDSServiceFailed error(payload);
      ADD_FAILURE() << "built from " << payload.size() << " bytes";
    } catch (const std::out_of_range& failure) {
      EXPECT_STREQ(failure.what(), "Read beyond the end of the data buffer");
    }
  }
}

// ---- Every failure leaves the response record as the host passed it ----------

struct Failure_case {
  DIAG_PRINTS_NAME(Failure_case)
  const char* name;
  std::function<void()> arrange;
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
  if (GetParam() == No_proxy::found_list_emptied) {
    report({});
  } else {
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
  EXPECT_FALSE(extension->cancel({}));
  EXPECT_TRUE(platform::received_calls().empty());
  EXPECT_TRUE(platform::Log_sink::records().empty());
}

INSTANTIATE_TEST_SUITE_P(Searches, WithoutProxy,
                         ::testing::Values(No_proxy::search_never_started, No_proxy::never_found,
                                           No_proxy::found_list_emptied),
                         [](const auto& test) {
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
  ASSERT_FALSE(platform::find_requests().empty());
  EXPECT_EQ(platform::find_requests().back().service,
            "zel::services::diag::r_0301::RoutineService_HvlmResetChargingProfiles");

  EXPECT_EQ(run(Operation::start, {0x01, 0x02, 0x03, 0x04, 0x05}), Code::kPositiveResponse);
  platform::set_method_answer(1, {0, {0x07, 0x08, 0x09}});
  EXPECT_EQ(run(Operation::request_results), Code::kPositiveResponse);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x07}));
  platform::set_answer({2, {0x22, 0x31, 0x24}});
  platform::set_method_answer(1, {2, {0x22, 0x31, 0x24}});
  EXPECT_EQ(code_value(run(Operation::start, {0x01, 0x02, 0x03})), 0x31);
  EXPECT_EQ(code_value(run(Operation::stop)), 0x24);
  EXPECT_EQ(code_value(run(Operation::request_results)), 0x22);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x07}));

  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 5U);
  EXPECT_EQ(calls[0].payload,
            (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x01, 0x02, 0x03}));
  EXPECT_EQ(calls[0].interface_description, 0x00040000U);
  EXPECT_EQ(received_method_ids(), (std::vector<int>{2, 1, 2, 3, 1}));
  EXPECT_EQ(logged("Method_call_response_rx").back().at("2_data").at("1_string"),
            "Exception: RoutineService_HvlmResetChargingProfiles::UDSServiceFailed::2");
}

}  // namespace
}  // namespace routine_test
