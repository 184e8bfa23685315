/*
 * Tests calls through the generated proxy against the diag::platform runtime. They cover the
 * availability check before sending, the serialized meta map and its Method_call_request_tx
 * record, a throwing call_method, answers from another thread or after the proxy is gone, and when
 * dropping a future logs a cancellation. The platform's answer mode decides whether a call is
 * answered inside call_method, from a responder thread, held until answer_held_calls or
 * drop_held_calls, or left with its handler dropped. received_calls() and logged() then show what
 * was sent and written. Read carries method id 1 and Cancel carries method id 0.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "binding/method/errors.hpp"
#include "call_fixture.hpp"
#include "services/d_1176/d_1176.hpp"
#include "services/d_1183/d_1183.hpp"
#include "tests/support/payloads.hpp"
#include "tests/support/recording_target.hpp"
#include "tests/support/watchdog.hpp"

namespace {

using diag::test::Recording_target;

using namespace call_test;
using ara::log::LogLevel;
using diag::platform::Answer_mode;
using nlohmann::json;

using Bytes = std::vector<std::uint8_t>;

class Method_call : public Call_fixture {};

TEST_F(Method_call, PortNotAvailableThrowsAtOnceWithNothingLoggedOrSent) {
  proxy();
  // Each of these values makes the call throw; 2 restores availability below.
  for (const int availability : {0, 1, 3, 0xFF}) {
    SCOPED_TRACE("availability " + std::to_string(availability));
    diag::platform::set_availability(static_cast<std::uint8_t>(availability));
    try {
      // The future is discarded; only the throw matters.
      static_cast<void>(proxy().Read(Meta{{"k", "v"}}));
      ADD_FAILURE() << "Read did not throw";
    } catch (const drim::com::Service_not_available_exception& error) {
      EXPECT_STREQ(error.what(), "Service not available exception");
    }
    EXPECT_THROW(static_cast<void>(proxy().Cancel(Meta{})),
                 drim::com::Service_not_available_exception);
    // Nothing is logged and nothing is sent, so the availability check comes before the request
    // record.
    EXPECT_TRUE(diag::platform::Log_sink::records().empty());
    EXPECT_TRUE(diag::platform::received_calls().empty());
  }

  // Availability is read at every call: the same proxy works once it is back.
  diag::platform::set_availability(2);
  diag::platform::set_answer({0, {0x07}});
  auto future = proxy().Read(Meta{});
  EXPECT_EQ(outcome_of(future), "value 7");
}

struct Request_case {
  Meta meta;
  Bytes payload;
};

TEST_F(Method_call, RequestCarriesTheSerializedMetaInformationAndIsLogged) {
  // Each case pairs a meta map with the exact request bytes the host must receive; Read and Cancel
  // send the same bytes.
  const std::vector<Request_case> cases = {
      {{}, {0x00, 0x00, 0x00, 0x00}},
      {{{"a", "bc"}},
       {0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x61, 0x00, 0x00, 0x00, 0x02, 0x62, 0x63}},
      {{{"", ""}}, {0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
      // Entries go in ascending key order.
      {{{"y", "2"}, {"x", "1"}},
       {0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x01, 0x78, 0x00, 0x00, 0x00,
        0x01, 0x31, 0x00, 0x00, 0x00, 0x01, 0x79, 0x00, 0x00, 0x00, 0x01, 0x32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(json(c.meta).dump());
    // Reset per case, so received_calls() lists only this case's two calls.
    diag::platform::reset_runtime();
    // Makes proxy() build a fresh proxy and clear its construction records.
    proxy_.reset();
    diag::platform::set_answer({0, {0x07}});

    auto read = proxy().Read(c.meta);
    auto cancel = proxy().Cancel(c.meta);

    const auto calls = diag::platform::received_calls();
    ASSERT_EQ(calls.size(), 2u);
    // Read was called first and carries id 1, and Cancel carries id 0.
    EXPECT_EQ(calls[0].method_id, 1);
    EXPECT_EQ(calls[1].method_id, 0);
    for (const auto& call : calls) {
      EXPECT_EQ(call.payload, c.payload);
      EXPECT_EQ(call.service, service_text);
      EXPECT_EQ(call.instance, instance_text);
      EXPECT_EQ(call.interface_description, 0x00020000u);
    }

    const auto requests = logged_with_id("Method_call_request_tx");
    ASSERT_EQ(requests.size(), 2u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
      // The meta map is logged under 2_data as it was given, while the identity comes from the
      // port.
      const json expected = {{"1_incident",
                              {{"1_id", "Method_call_request_tx"},
                               {"2_service_id", port_service_id()},
                               {"3_instance_id", port_instance_id()},
                               {"4_method_id", calls[i].method_id}}},
                             {"2_data", {{"1_map", json(c.meta)}}}};
      EXPECT_EQ(requests[i].message, expected) << requests[i].message.dump();
      // Request records are written at debug under PORT.
      EXPECT_EQ(requests[i].level, LogLevel::kDebug);
      EXPECT_EQ(requests[i].context, "PORT");
    }
  }
  // The text itself, for the empty map.
  diag::platform::Log_sink::clear();
  // Also checked as text, since the json comparison above ignores formatting and key order in the
  // text.
  static_cast<void>(proxy().Read(Meta{}));
  EXPECT_EQ(
      diag::platform::Log_sink::records().front().text,
      std::string(
          R"({"1_incident":{"1_id":"Method_call_request_tx","2_service_id":{"1_id":"Service_id",)") +
          R"("string":")" + service_text +
          R"("},"3_instance_id":{"1_id":"Instance_id","2_string":"7"},"4_method_id":1},"2_data":{"1_map":{}}})");
}

// The request log cannot show a text that is not UTF-8 and carries the JSON
// library's complaint instead; the request goes out with the bytes as given.
TEST_F(Method_call, AMetaValueThatIsNotUtf8IsSentUnchangedWhileItsLogCarriesTheEncodingError) {
  namespace services = zel::services::diag;
  using Monitoring_one =
      services::d_1176::proxy::DataIdentifier_IDSSomeipDataBusServiceNotAvailableProxy;
  using Monitoring_two =
      services::d_1183::proxy::DataIdentifier_ZAZSomeipDataBusServiceNotAvailableProxy;
  // The byte 0xFF makes the value invalid UTF-8.
  const Meta meta{{"k", "a\xFF"}};
  const Bytes payload{0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01,
                      0x6B, 0x00, 0x00, 0x00, 0x02, 0x61, 0xFF};

  // Two different services, each on instance 1, show the behaviour holds for both a Cancel and a
  // Read.
  const Monitoring_one first(
      diag::platform::make_service_handle(Monitoring_one::Service::interface_name, "1"));
  const Monitoring_two second(
      diag::platform::make_service_handle(Monitoring_two::Service::interface_name, "1"));
  diag::platform::Log_sink::clear();
  auto cancel = first.Cancel(meta);
  auto read = second.Read(meta);

  // Cancel still succeeds, so the encoding error affects only the log.
  EXPECT_EQ(outcome_of(cancel), "satisfied");
  const auto calls = diag::platform::received_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].service, Monitoring_one::Service::interface_name);
  EXPECT_EQ(calls[0].method_id, 0);
  EXPECT_EQ(calls[1].service, Monitoring_two::Service::interface_name);
  EXPECT_EQ(calls[1].method_id, 1);
  for (const auto& call : calls) {
    EXPECT_EQ(call.payload, payload);
  }
  const auto records = logged();
  std::vector<Logged> requests;
  for (const auto& record : records) {
    // These records are found by the JSON library's error text, since they carry no parsable
    // incident.
    if (record.text.find("invalid UTF-8 byte at index ") != std::string::npos) {
      requests.push_back(record);
    }
  }
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.level, LogLevel::kDebug);
    // is_discarded means the text did not parse as JSON.
    EXPECT_TRUE(request.message.is_discarded()) << request.text;
  }
  // No record parses as a request, so both requests were logged only as the error text.
  EXPECT_TRUE(logged_with_id("Method_call_request_tx").empty());
}

TEST_F(Method_call, FailingCallMethodPropagatesAndLogsNoCancellation) {
  proxy();
  // call_method now throws std::runtime_error, which Read passes on.
  diag::platform::set_call_throws(true);
  EXPECT_THROW(static_cast<void>(proxy().Read(Meta{})), std::runtime_error);

  const auto records = logged();
  // The request record is written before call_method. Since no future came back, no cancellation
  // is logged.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].id(), "Method_call_request_tx");
}

TEST_F(Method_call, AnswersFromAnotherThreadReachConcurrentCallers) {
  diag::platform::set_answer_mode(Answer_mode::from_thread);
  diag::platform::set_answer_delay(std::chrono::microseconds(200));
  // Results only: an exception object read on the caller's thread and released
  // on the responder's is a false race for ThreadSanitizer, since the standard
  // library's exception reference count is not instrumented.
  diag::platform::set_method_answer(1, {0, {0x07}});
  diag::platform::set_method_answer(0, {0, {}});
  proxy();

  // 4 callers × 20 iterations × 2 calls gives 160 answers, the count checked below.
  constexpr std::size_t callers = 4;
  constexpr std::size_t calls_each = 20;
  diag::test::with_watchdog([&] {
    std::vector<std::thread> threads;
    std::vector<std::vector<std::string>> outcomes(callers);
    for (std::size_t t = 0; t < callers; ++t) {
      // Each thread makes its own calls on the shared proxy and keeps its own outcome list, so no
      // outcome list is shared between threads.
      threads.emplace_back([&, t] {
        for (std::size_t i = 0; i < calls_each; ++i) {
          auto read = proxy().Read(Meta{{"caller", std::to_string(t)}});
          auto cancel = proxy().Cancel(Meta{});
          outcomes[t].push_back(outcome_of(read));
          outcomes[t].push_back(outcome_of(cancel));
        }
      });
    }
    for (auto& thread : threads) {
      thread.join();
    }
    for (const auto& per_caller : outcomes) {
      for (std::size_t i = 0; i < per_caller.size(); i += 2) {
        EXPECT_EQ(per_caller[i], "value 7");
        EXPECT_EQ(per_caller[i + 1], "satisfied");
      }
    }
  });
  // Waits for the responder to finish, so all response records exist before they are counted.
  diag::platform::wait_for_responder();
  EXPECT_EQ(logged_with_id("Method_call_response_rx").size(), 2 * callers * calls_each);
  EXPECT_TRUE(logged_with_id("Method_call_request_cancelled").empty());
}

TEST_F(Method_call, AnswerAfterTheProxyIsGoneStillFulfilsAndLogs) {
  // Calls are held unanswered until answer_held_calls.
  diag::platform::set_answer_mode(Answer_mode::never);
  auto read = proxy().Read(Meta{});
  auto cancel = proxy().Cancel(Meta{});
  proxy_.reset();
  // Both calls are still outstanding, yet no port is alive.
  ASSERT_EQ(diag::platform::live_ports(), 0u);
  diag::platform::Log_sink::clear();

  // Both held calls are answered with one byte, 0x09, which Read reports as "value 9".
  ASSERT_EQ(diag::platform::answer_held_calls({0, {0x09}}), 2u);
  EXPECT_EQ(outcome_of(read), "value 9");
  EXPECT_EQ(outcome_of(cancel), "satisfied");
  const auto responses = logged_with_id("Method_call_response_rx");
  ASSERT_EQ(responses.size(), 2u);
  for (const auto& response : responses) {
    // Records written after the port is gone still carry its identity.
    EXPECT_EQ(response.incident().at("2_service_id"), port_service_id());
    EXPECT_EQ(response.incident().at("3_instance_id"), port_instance_id());
  }
}

TEST_F(Method_call, AnswerFromAnotherThreadAfterTheProxyIsGoneStillFulfils) {
  diag::platform::set_answer_mode(Answer_mode::from_thread);
  diag::platform::set_answer_delay(std::chrono::milliseconds(20));
  // Return code 2 with byte 0x31 becomes UDSServiceFailed with member 49.
  diag::platform::set_answer({2, {0x31}});
  auto read = proxy().Read(Meta{});
  proxy_.reset();
  // The error is read once the responder has dropped the handler, for the
  // reason given in the test above.
  diag::test::with_watchdog([] { diag::platform::wait_for_responder(); });
  EXPECT_EQ(outcome_of(read), "UDSServiceFailed 49");
}

TEST_F(Method_call, DroppingTheFutureOfAnOutstandingCallLogsOneCancellation) {
  diag::platform::set_answer_mode(Answer_mode::never);
  proxy();
  // Read's future is dropped at once, and Cancel's at the end of the next block, both while
  // unanswered.
  static_cast<void>(proxy().Read(Meta{}));
  { auto cancel = proxy().Cancel(Meta{}); }

  const auto cancelled = logged_with_id("Method_call_request_cancelled");
  ASSERT_EQ(cancelled.size(), 2u);
  const std::uint16_t method_ids[] = {1, 0};  // Read's future went first
  for (std::size_t i = 0; i < cancelled.size(); ++i) {
    // Cancellations are written at info under PORT.
    EXPECT_EQ(cancelled[i].level, LogLevel::kInfo);
    EXPECT_EQ(cancelled[i].context, "PORT");
    const json expected = {{"1_incident",
                            {{"1_id", "Method_call_request_cancelled"},
                             {"2_service_id", port_service_id()},
                             {"3_instance_id", port_instance_id()},
                             {"4_method_id", method_ids[i]}}}};
    EXPECT_EQ(cancelled[i].message, expected) << cancelled[i].message.dump();
  }

  // The late answers are still taken and logged, without a further cancellation.
  EXPECT_EQ(diag::platform::answer_held_calls({0, {0x07}}), 2u);
  EXPECT_EQ(logged_with_id("Method_call_response_rx").size(), 2u);
  EXPECT_EQ(logged_with_id("Method_call_request_cancelled").size(), 2u);
}

TEST_F(Method_call, DroppingTheFutureOfAnAnsweredCallLogsNoCancellation) {
  proxy();
  static_cast<void>(proxy().Read(Meta{}));  // answered inside call_method

  diag::platform::set_answer_mode(Answer_mode::never);
  {
    // The call is answered before the future is moved, so neither the moved-from future nor the
    // answered one counts as abandoned.
    auto read = proxy().Read(Meta{});
    diag::platform::answer_held_calls({0, {0x07}});
    auto moved = std::move(read);
    EXPECT_EQ(outcome_of(moved), "value 7");
  }

  diag::platform::set_answer_mode(Answer_mode::from_thread);
  {
    auto read = proxy().Read(Meta{});
    // The responder answers before the future is dropped at the end of the block.
    diag::platform::wait_for_responder();
  }
  EXPECT_TRUE(logged_with_id("Method_call_request_cancelled").empty());
}

// With debug off a call's debug incidents cost one question each and nothing
// more; the cancellation of an abandoned call, at info, is still written.
TEST_F(Method_call, BelowTheirLevelTheCallIncidentsAreOnlyAskedAbout) {
  // Refuses debug, so the request and response incidents are asked about and then skipped.
  Recording_target target(LogLevel::kInfo);
  drim::com::log::Generic_logger logger(&target);
  Handler_keeping_port port;
  // Routes this port's incidents through the recording target instead of the platform logger.
  port.logger = &logger;
  const ara::com::internal::proxy::Method<Service::Read> read(&port);

  auto answered = read(Meta{{"k", "v"}});
  port.answer(0, diag::test::serialized_payload({0x07}));
  EXPECT_EQ(outcome_of(answered), "value 7");
  // One debug question for the request and one for the response, and nothing handed over.
  EXPECT_EQ(target.asked, (std::vector<LogLevel>{LogLevel::kDebug, LogLevel::kDebug}));
  EXPECT_TRUE(target.written.empty());

  { auto abandoned = read(Meta{}); }
  // The abandoned call adds a debug question for its request and an info question for its
  // cancellation, which is written.
  EXPECT_EQ(target.asked, (std::vector<LogLevel>{LogLevel::kDebug, LogLevel::kDebug,
                                                 LogLevel::kDebug, LogLevel::kInfo}));
  ASSERT_EQ(target.written.size(), 1u);
  EXPECT_EQ(target.written[0].second, LogLevel::kInfo);
  EXPECT_NE(target.written[0].first.find("Method_call_request_cancelled"), std::string::npos);
}

TEST_F(Method_call, HandlerDroppedUnusedBreaksThePromise) {
  proxy();
  // The host drops the handler unanswered, which breaks the promise at once.
  diag::platform::set_answer_mode(Answer_mode::drop_handler);
  {
    auto read = proxy().Read(Meta{});
    auto cancel = proxy().Cancel(Meta{});
    ASSERT_TRUE(read.is_ready());
    ASSERT_TRUE(cancel.is_ready());
    EXPECT_EQ(outcome_of(read), broken_promise());
    EXPECT_EQ(outcome_of(cancel), broken_promise());
  }

  diag::platform::set_answer_mode(Answer_mode::never);
  {
    auto read = proxy().Read(Meta{});
    EXPECT_FALSE(read.is_ready());
    // Drops the one held handler, breaking the promise of the waiting call.
    ASSERT_EQ(diag::platform::drop_held_calls(), 1u);
    ASSERT_TRUE(read.is_ready());
    EXPECT_EQ(outcome_of(read), broken_promise());
  }
  // A call the host gave up is over: dropping its future is no cancellation.
  EXPECT_TRUE(logged_with_id("Method_call_request_cancelled").empty());
}

}  // namespace
