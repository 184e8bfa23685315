#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/end_to_end/loaded_extension.hpp"
#include "tests/support/watchdog.hpp"

namespace e2e {
namespace {

using Record = ext::Record;
using diag::test::with_watchdog;

std::string cancelled_text(std::uint16_t method_id) {
  return R"({"1_incident":{"1_id":"Method_call_request_cancelled",)" + port_identity("1") +
         R"(,"4_method_id":)" + std::to_string(method_id) + "}}";
}

class Cancel_through_plugin : public Loaded_extension_test {};

TEST_F(Cancel_through_plugin, CancelDuringAWaitingReadReturnsPositiveWithNothingAppended) {
  with_watchdog([] {
    Waiting_read waiting;
    auto& [extension, read] = waiting;
    platform::Log_sink::clear();

    EXPECT_TRUE(extension->cancel({{"k", "v"}}));
    EXPECT_EQ(read.finish(), Code::kPositiveResponse);
    EXPECT_EQ(read.response(), (Record{0xAA}));
    EXPECT_EQ(called_methods(), (std::vector<std::uint16_t>{read_method, cancel_method}));
    // The abandoned Read is logged as cancelled, at info, through the port's logger.
    auto cancelled = logged_with_id("Method_call_request_cancelled");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].text, cancelled_text(read_method));
    EXPECT_EQ(cancelled[0].level, ara::log::LogLevel::kInfo);
    EXPECT_EQ(cancelled[0].context, "PORT");

    // The kept Cancel call, still unanswered, goes with the extension.
    extension.reset();
    cancelled = logged_with_id("Method_call_request_cancelled");
    ASSERT_EQ(cancelled.size(), 2u);
    EXPECT_EQ(cancelled[1].text, cancelled_text(cancel_method));
  });
}

// The service refuses the Cancel with a code no Cancel can carry: the Cancel's
// own call fails, and the waiting read still ends as cancelled, not failed.
TEST_F(Cancel_through_plugin, ACancelAnsweredWithCodeTwoLeavesTheWaitingReadCancelled) {
  with_watchdog([] {
    Waiting_read waiting;
    auto& [extension, read] = waiting;
    platform::Log_sink::clear();
    platform::set_method_answer(cancel_method, {2, {0x22}});
    platform::set_answer_mode(platform::Answer_mode::inline_answer);

    EXPECT_TRUE(extension->cancel({}));
    EXPECT_EQ(read.finish(), Code::kPositiveResponse);
    EXPECT_EQ(read.response(), (Record{0xAA}));
    EXPECT_EQ(called_methods(), (std::vector<std::uint16_t>{read_method, cancel_method}));
    const auto refused = logged_with_id("Method_call_response_invalid_code");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].level, ara::log::LogLevel::kError);
    EXPECT_EQ(refused[0].incident().at("4_method_id"), cancel_method);
    EXPECT_EQ(refused[0].incident().at("5_error_code"), 2);
    EXPECT_EQ(refused[0].message.at("2_data").at("1_string"), "Exception: Transport exception");
    const auto cancelled = logged_with_id("Method_call_request_cancelled");
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].text, cancelled_text(read_method));
    EXPECT_EQ(platform::held_calls(), 1u);  // the abandoned Read, still unanswered
  });
}

TEST_F(Cancel_through_plugin, AnAnswerThatArrivedBeforeTheCancelWins) {
  with_watchdog([] {
    Waiting_read waiting;
    auto& [extension, read] = waiting;
    ASSERT_EQ(platform::answer_held_calls({0, {0x05}}), 1u);
    EXPECT_TRUE(extension->cancel({}));
    EXPECT_EQ(read.finish(), Code::kPositiveResponse);
    EXPECT_EQ(read.response(), (Record{0xAA, 0x05}));
    EXPECT_TRUE(logged_with_id("Method_call_request_cancelled").empty());
  });
}

// A read that waits until answered shows the flag is down: with the flag up it
// would return at once with nothing appended.
void expect_next_read_waits_for_its_answer(ext::Extension_data_identifier& extension) {
  platform::set_answer_mode(platform::Answer_mode::never);
  Read_in_thread read(extension, Record{0xAA});
  platform::wait_for_held_calls(1);
  EXPECT_EQ(platform::answer_held_calls({0, {0x09}}), 1u);
  EXPECT_EQ(read.finish(), Code::kPositiveResponse);
  EXPECT_EQ(read.response(), (Record{0xAA, 0x09}));
}

TEST_F(Cancel_through_plugin, ACancelWhenNothingWaitsIsForgottenByTheNextRead) {
  with_watchdog([] {
    auto extension = found_extension();
    platform::Log_sink::clear();
    EXPECT_TRUE(extension->cancel({}));
    EXPECT_EQ(called_methods(), (std::vector<std::uint16_t>{cancel_method}));
    EXPECT_EQ(platform::received_calls()[0].payload, (std::vector<std::uint8_t>{0, 0, 0, 0}));
    // The Cancel call, answered at once, as it is logged.
    const std::vector<std::string> expected = {
        R"({"1_incident":{"1_id":"Method_call_request_tx",)" + port_identity("1") +
            R"(,"4_method_id":0},"2_data":{"1_map":{}}})",
        R"({"1_incident":{"1_id":"Method_call_response_rx",)" + port_identity("1") +
            R"(,"4_method_id":0,"5_error_code":0}})",
    };
    std::vector<std::string> texts;
    for (const auto& record : platform::Log_sink::records()) {
      texts.push_back(record.text);
    }
    EXPECT_EQ(texts, expected);
    expect_next_read_waits_for_its_answer(*extension);
  });
}

TEST_F(Cancel_through_plugin, CancelWithoutAServiceReturnsFalseAndLeavesTheNextReadAlone) {
  with_watchdog([] {
    auto extension = construct_did();
    EXPECT_FALSE(extension->cancel({}));  // no search
    extension->start_find_service("1");
    EXPECT_FALSE(extension->cancel({}));  // searching, nothing found
    found({handle("1")});
    found({});
    EXPECT_FALSE(extension->cancel({}));  // the empty list took the proxy away
    EXPECT_TRUE(platform::received_calls().empty());

    found({handle("1")});
    expect_next_read_waits_for_its_answer(*extension);
  });
}

TEST_F(Cancel_through_plugin, ACancelWhoseCallFailsStillEndsTheWaitingRead) {
  struct Case {
    const char* what;
    void (*break_calls)();
  };
  const Case cases[] = {
      {"call_method throws", [] { platform::set_call_throws(true); }},
      {"service not available", [] { platform::set_availability(0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    with_watchdog([&c] {
      platform::reset_runtime();
      platform::set_pool_mode(platform::Pool_mode::manual);
      Waiting_read waiting;
      auto& [extension, read] = waiting;
      c.break_calls();
      EXPECT_TRUE(extension->cancel({}));
      EXPECT_EQ(read.finish(), Code::kPositiveResponse);
      EXPECT_EQ(read.response(), (Record{0xAA}));
      EXPECT_EQ(called_methods(), (std::vector<std::uint16_t>{read_method}));
    });
  }
}

// The second read begins right after the cancel, often before the first read
// has looked again: the cancel still ends the first read (which would wait
// for ever otherwise), and the second, begun after it, waits for its answer.
TEST_F(Cancel_through_plugin, ACancelEndsTheWaitingReadEvenWhenTheNextReadBeginsAtOnce) {
  with_watchdog([] {
    platform::set_answer_mode(platform::Answer_mode::never);
    auto extension = found_extension();
    for (int round = 0; round < 50; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      Read_in_thread first(*extension, Record{0xAA});
      platform::wait_for_held_calls(1);
      EXPECT_TRUE(extension->cancel({}));
      Read_in_thread second(*extension, Record{0xBB});
      platform::wait_for_held_calls(3);  // the first Read, the Cancel, the second Read
      EXPECT_EQ(first.finish(), Code::kPositiveResponse);
      EXPECT_EQ(first.response(), (Record{0xAA}));
      EXPECT_EQ(platform::answer_held_calls({0, {0x09}}), 3u);
      EXPECT_EQ(second.finish(), Code::kPositiveResponse);
      EXPECT_EQ(second.response(), (Record{0xBB, 0x09}));
    }
  });
}

// A Cancel that cannot be sent keeps the call kept before: it is not abandoned
// then, only when the extension goes.
TEST_F(Cancel_through_plugin, ACancelThatCannotBeSentKeepsTheCallBefore) {
  platform::set_answer_mode(platform::Answer_mode::never);
  auto extension = found_extension();
  platform::Log_sink::clear();
  EXPECT_TRUE(extension->cancel({}));
  platform::set_call_throws(true);
  EXPECT_TRUE(extension->cancel({}));
  EXPECT_TRUE(logged_with_id("Method_call_request_cancelled").empty());
  EXPECT_EQ(called_methods(), (std::vector<std::uint16_t>{cancel_method}));

  platform::set_call_throws(false);
  extension.reset();
  const auto cancelled = logged_with_id("Method_call_request_cancelled");
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].text, cancelled_text(cancel_method));
}

TEST_F(Cancel_through_plugin, EachCancelReplacesTheKeptCallAndAbandonsTheOneBefore) {
  platform::set_answer_mode(platform::Answer_mode::never);
  auto extension = found_extension();
  platform::Log_sink::clear();
  EXPECT_TRUE(extension->cancel({}));
  EXPECT_TRUE(logged_with_id("Method_call_request_cancelled").empty());
  EXPECT_TRUE(extension->cancel({}));
  auto cancelled = logged_with_id("Method_call_request_cancelled");
  ASSERT_EQ(cancelled.size(), 1u);
  EXPECT_EQ(cancelled[0].text, cancelled_text(cancel_method));

  // An answered Cancel is not logged as cancelled when it is replaced.
  platform::answer_held_calls({0, {}});
  platform::set_answer_mode(platform::Answer_mode::inline_answer);
  EXPECT_TRUE(extension->cancel({}));
  extension.reset();
  EXPECT_EQ(logged_with_id("Method_call_request_cancelled").size(), 1u);
  EXPECT_EQ(platform::held_calls(), 0u);
}

}  // namespace
}  // namespace e2e
