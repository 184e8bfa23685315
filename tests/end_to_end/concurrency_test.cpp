/*
 * Runs a loaded extension's reads, cancels, found-service handlers and destruction from several
 * threads at once. The tests check that every read ends in an allowed way, that destruction waits
 * for running and queued handlers, and that late answers arriving after the proxy or extension is
 * gone are absorbed. They also check that concurrent cancels each replace the kept call.
 * Start_line releases the competing threads together so that their calls overlap.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "tests/end_to_end/loaded_extension.hpp"
#include "tests/support/watchdog.hpp"

namespace e2e {
namespace {

using Record = ext::Record;
using diag::test::with_watchdog;
using namespace std::chrono_literals;

class Concurrency_through_plugin : public Loaded_extension_test {};

// Lets a group of threads begin together.
class Start_line {
 public:
  // waiting_ counts the threads still to arrive. The line releases once, when it reaches zero, and
  // is not reset afterwards.
  explicit Start_line(std::size_t threads) : waiting_(threads) {}
  void arrive_and_wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The last thread to arrive wakes the others and returns without waiting. The predicate also
    // covers threads that start waiting after the notify.
    if (--waiting_ == 0) {
      go_.notify_all();
      return;
    }
    go_.wait(lock, [this] { return waiting_ == 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable go_;
  std::size_t waiting_;
};

// Three reporters repeatedly replace the proxy with one-handle, two-handle and empty lists. Two
// readers and one canceller run against the same extension at the same time.
TEST_F(Concurrency_through_plugin, HandlersReplaceTheProxyWhileReadsAndCancelsRun) {
  with_watchdog([] {
    platform::set_pool_mode(platform::Pool_mode::workers, 3);
    platform::set_answer_mode(platform::Answer_mode::from_thread);
    platform::set_method_answer(read_method, {0, {0x05}});
    auto extension = found_extension();

    constexpr int reporters = 3;
    constexpr int readers = 2;
    constexpr int rounds = 150;
    // The extra place is for the canceller thread.
    Start_line start(reporters + readers + 1);
    std::atomic<bool> wrong{false};
    std::vector<std::thread> threads;
    threads.reserve(reporters + readers);
    for (int r = 0; r < reporters; ++r) {
      threads.emplace_back([&, r] {
        start.arrive_and_wait();
        for (int i = 0; i < rounds; ++i) {
          const std::string instance = std::to_string(r) + "." + std::to_string(i);
          switch (i % 3) {
            case 0:
              platform::report_found(service_name, {handle(instance)});
              break;
            case 1:
              platform::report_found(service_name, {handle(instance), handle("second")});
              break;
            default:
              platform::report_found(service_name, {});
              break;
          }
        }
      });
    }
    for (int r = 0; r < readers; ++r) {
      threads.emplace_back([&] {
        start.arrive_and_wait();
        for (int i = 0; i < rounds; ++i) {
          Record response{0xAA};
          const Code code = extension->read({{"k", "v"}}, response);
          // A read may end answered (0x05 appended), cancelled (positive, nothing appended) or
          // without a proxy (general reject, nothing appended). Any other outcome is an error.
          const bool answered = code == Code::kPositiveResponse && response == Record{0xAA, 0x05};
          const bool cancelled = code == Code::kPositiveResponse && response == Record{0xAA};
          const bool no_proxy = code == Code::kGeneralReject && response == Record{0xAA};
          if (!answered && !cancelled && !no_proxy) {
            wrong = true;
          }
        }
      });
    }
    threads.emplace_back([&] {
      start.arrive_and_wait();
      for (int i = 0; i < rounds; ++i) {
        extension->cancel({});
        std::this_thread::yield();
      }
    });
    for (auto& thread : threads) {
      thread.join();
    }
    EXPECT_FALSE(wrong);

    extension->stop_find_service();
    // At most one port can remain, from the last list the reporters delivered.
    EXPECT_LE(platform::live_ports(), 1u);
    extension.reset();
    // Ports and subscriptions are counted only after the answering thread has finished.
    platform::wait_for_responder();
    EXPECT_EQ(platform::live_ports(), 0u);
    EXPECT_EQ(platform::live_subscriptions(), 0u);
  });
}

// The first handler is held at its end and a second list is queued behind it
// when the host destroys the extension, which has not stopped its search.
TEST_F(Concurrency_through_plugin, DestroyWithoutStopWaitsForTheRunningAndTheQueuedHandler) {
  with_watchdog([] {
    Held_first_handler held;
    platform::report_found(service_name, {handle("B")});  // queued on the busy strand

    Call_in_thread destroy([&] { held.extension.reset(); });
    // Destruction must block while the first handler is held open, with its port and subscription
    // still alive.
    EXPECT_FALSE(destroy.done_within(50ms));
    EXPECT_EQ(platform::live_subscriptions(), 1u);
    EXPECT_EQ(platform::live_ports(), 1u);
    held.gate.open();
    destroy.join();
    held.pool_thread.join();
    EXPECT_EQ(held.gate.handled(), 2u);  // the queued handler ran before the extension went
    EXPECT_EQ(platform::live_ports(), 0u);
    EXPECT_EQ(platform::live_subscriptions(), 0u);
    // After destruction, a new report reaches no handler.
    EXPECT_EQ(platform::report_found(service_name, {handle("C")}), 0u);
  });
}

// A read abandoned by cancel leaves its call, and the Cancel call, with the
// host; their answers come after the proxy, then the extension, are gone.
TEST_F(Concurrency_through_plugin, LateAnswersAfterTheProxyAndTheExtensionAreGoneAreAbsorbed) {
  with_watchdog([] {
    platform::set_answer_mode(platform::Answer_mode::never);
    auto extension = found_extension();
    // Each abandoned read leaves two unanswered calls with the host: the read and the Cancel.
    const auto abandon_a_read = [&] {
      Read_in_thread read(*extension, Record{});
      platform::wait_for_held_calls(1);
      EXPECT_TRUE(extension->cancel({}));
      EXPECT_EQ(read.finish(), Code::kPositiveResponse);
      EXPECT_TRUE(read.response().empty());
    };

    abandon_a_read();
    found({handle("replacement")});
    EXPECT_EQ(platform::live_ports(), 1u);
    platform::Log_sink::clear();
    // Both late answers arrive after a replacement proxy has taken over, and both are still logged
    // as received.
    EXPECT_EQ(platform::answer_held_calls({0, {0x05}}), 2u);
    EXPECT_EQ(logged_with_id("Method_call_response_rx").size(), 2u);

    abandon_a_read();
    extension.reset();
    EXPECT_EQ(platform::live_ports(), 0u);
    platform::Log_sink::clear();
    // With code 2, the abandoned read's answer is logged as received, while the Cancel's answer is
    // logged as an invalid code.
    EXPECT_EQ(platform::answer_held_calls({2, {0x31}}),
              2u);  // an application error and a bad Cancel answer
    EXPECT_EQ(logged_with_id("Method_call_response_rx").size(), 1u);
    EXPECT_EQ(logged_with_id("Method_call_response_invalid_code").size(), 1u);
  });
}

// The read keeps only its call's future; the proxy that sent it may go.
TEST_F(Concurrency_through_plugin, AReadWhoseProxyIsDestroyedWhileItWaitsStillGetsItsAnswer) {
  with_watchdog([] {
    Waiting_read waiting;
    auto& [extension, read] = waiting;
    found({});
    EXPECT_EQ(platform::live_ports(), 0u);
    EXPECT_EQ(platform::answer_held_calls({0, {0x07}}), 1u);
    EXPECT_EQ(read.finish(), Code::kPositiveResponse);
    EXPECT_EQ(read.response(), (Record{0xAA, 0x07}));
  });
}

// Four threads issue 100 cancels each, none answered, so all 400 calls stay held.
TEST_F(Concurrency_through_plugin, CancelsAtOnceOnOneExtensionReplaceTheKeptCallOneAfterTheOther) {
  with_watchdog([] {
    platform::set_answer_mode(platform::Answer_mode::never);
    auto extension = found_extension();
    platform::Log_sink::clear();
    constexpr std::size_t threads_count = 4;
    constexpr std::size_t rounds = 100;
    Start_line start(threads_count);
    std::atomic<std::size_t> refused{0};
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < threads_count; ++t) {
      threads.emplace_back([&] {
        start.arrive_and_wait();
        for (std::size_t i = 0; i < rounds; ++i) {
          if (!extension->cancel({})) {
            ++refused;
          }
        }
      });
    }
    for (auto& thread : threads) {
      thread.join();
    }
    constexpr std::size_t total = threads_count * rounds;
    EXPECT_EQ(refused, 0u);
    EXPECT_EQ(platform::held_calls(), total);
    // Every Cancel call but the kept one was abandoned once, by its successor.
    EXPECT_EQ(logged_with_id("Method_call_request_cancelled").size(), total - 1);
    extension.reset();
    EXPECT_EQ(logged_with_id("Method_call_request_cancelled").size(), total);
  });
}

}  // namespace
}  // namespace e2e
