/*
 * Tests how the routine extension's start, stop and request_results operations end when a cancel
 * arrives. The first group swaps in a proxy whose futures follow a per-test Script, reached
 * through the global active_script, so the order in which each operation checks readiness, waits
 * and checks the cancel flag can be fixed exactly. WaitingLoop and CancelOfTwoOperations create
 * that script before the fixture's SetUp and drop it after its TearDown. The later tests use the
 * fixture's platform runtime and a second host thread to hold an answer while cancelling, make the
 * Cancel call throw, replace the proxy mid-wait, and race a cancel against a delayed answer.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "foundation/service_declaration.hpp"
#include "host_interface/future.hpp"
#include "services/r_0300/r_0300.hpp"
#include "tests/routines/routine_fixture.hpp"
#include "tests/support/watchdog.hpp"

namespace routine_test {
namespace {

namespace r_0300 = zel::services::diag::r_0300;
using Statistics = r_0300::RoutineService_HvlmResetChargingStatistics;
using Statistics_fixture =
    Routine_fixture<Statistics, r_0300::RoutineService_HvlmResetChargingStatistics_extension>;

// The race test loops over these three operations in this order every round.
constexpr Operation all_operations[] = {Operation::start, Operation::stop,
                                        Operation::request_results};

// Gives each CancelWhileWaiting instance its test-name suffix from name_of.
std::string operation_name(const ::testing::TestParamInfo<Operation>& test) {
  return name_of(test.param);
}

// The code each operation takes from the three-code error 31 22 24.
std::uint8_t error_code_for(Operation operation) {
  // The default branch also serves request_results, which the tests expect to end with 0x31.
  switch (operation) {
    case Operation::start:
      return 0x22;
    case Operation::stop:
      return 0x24;
    default:
      return 0x31;
  }
}

// ---- The waiting loop, step by step -------------------------------------------
//
// A proxy whose futures the test steers: it decides what happens while the
// operation calls the method and during the operation's first wait, so the
// order of readiness test, wait and cancel test can be pinned down without
// racing a real answer.

struct Script {
  // Runs inside the proxy method before its future is returned, so it runs before the operation's
  // waiting loop begins.
  std::function<void()> on_call;
  // Runs inside the first wait_for only, before that wait reports its status.
  std::function<void()> on_first_wait;
  bool ready = false;
  // Rethrown by get, so a taken answer always fails with this error.
  std::exception_ptr error;
  int waits = 0;
  // Set by get even when get then throws; the tests read it as "the operation took the answer".
  bool taken = false;
  // One entry per wait_for call; WaitingLoop checks that every one is 1 ms.
  std::vector<std::chrono::nanoseconds> wait_lengths;
};

// Must be set before any Scripted_proxy method runs, because call() dereferences it.
// CancelOfTwoOperations repoints it mid-test so the second operation's call binds to a different
// script.
std::shared_ptr<Script> active_script;

template <typename T>
class Scripted_future {
 public:
  explicit Scripted_future(std::shared_ptr<Script> script) : script_(std::move(script)) {}

  bool is_ready() const { return script_->ready; }

  template <typename Rep, typename Period>
  std::future_status wait_for(const std::chrono::duration<Rep, Period>& timeout) const {
    script_->wait_lengths.push_back(std::chrono::duration_cast<std::chrono::nanoseconds>(timeout));
    // The pre-increment counts this wait first, so the hook fires on wait number one and never
    // again.
    if (++script_->waits == 1 && script_->on_first_wait) {
      script_->on_first_wait();
    }
    // After 100 waits the script reports ready, and the operation ends by taking the answer
    // instead of spinning.
    if (script_->waits > 100) {
      script_->ready = true;  // a loop that never gives up fails the test instead of hanging it
    }
    // Readiness is read after the hook, so a hook that sets ready makes this very wait report
    // ready.
    return script_->ready ? std::future_status::ready : std::future_status::timeout;
  }

  T get() {
    script_->taken = true;
    if (script_->error) {
      std::rethrow_exception(script_->error);
    }
    // if constexpr is needed because a void future has no value to build.
    if constexpr (!std::is_void_v<T>) {
      return T{};
    }
  }

 private:
  std::shared_ptr<Script> script_;
};

class Scripted_proxy {
 public:
  using Service = Statistics;

  explicit Scripted_proxy(const vesk::com::runtime::Service_handle& /*found*/) {}

  // Returns a future whose value is set before it is handed out, so a cancel never waits on it.
  vesk::com::Future<void> Cancel(const ext::Meta_info& /*meta_info*/) {
    vesk::com::Promise<void> answered;
    answered.set_value();
    return answered.get_future();
  }
  Scripted_future<void> Start(const ext::Meta_info& /*meta_info*/,
                              const std::array<std::uint8_t, 3>& /*options*/) {
    return call<void>();
  }
  Scripted_future<void> Stop(const ext::Meta_info& /*meta_info*/) { return call<void>(); }
  Scripted_future<Service::RequestResults::Output> RequestResults(
      const ext::Meta_info& /*meta_info*/) {
    return call<Service::RequestResults::Output>();
  }

 private:
  template <typename T>
  static Scripted_future<T> call() {
    // A hook here can raise the cancel flag or make the answer ready before the operation looks at
    // its future.
    if (active_script->on_call) {
      active_script->on_call();
    }
    return Scripted_future<T>(active_script);
  }
};

// The routine extension over the scripted proxy. The proxy method runs while
// the extension holds its proxy, so a cancel from inside it is counted
// directly instead of calling cancel.
class Scripted_routine final : public ext::Routine_full_extension<Scripted_proxy> {
 public:
  void raise_cancel_flag() { count_cancel(); }
};

// Each value places the cancel and the answer relative to the proxy call and the first wait.
enum class Timing {
  answer_in_first_wait,
  cancel_and_answer_in_same_wait,
  cancel_before_loop_never_answered,
  cancel_before_loop_answer_already_there,
  cancel_before_the_operation,
};

struct Loop_case {
  DIAG_PRINTS_NAME(Loop_case)
  const char* name;
  Timing timing;
  Operation operation;
  // Whether the operation is expected to call get, which also decides the expected code.
  bool answer_taken;
  // Expected number of wait_for calls the operation makes.
  int waits;
};

class WaitingLoop : public Routine_fixture<Statistics, Scripted_routine>,
                    public ::testing::WithParamInterface<Loop_case> {
 protected:
  void SetUp() override {
    // The script exists before the fixture builds the extension and outlives the fixture's
    // teardown.
    active_script = std::make_shared<Script>();
    Routine_fixture::SetUp();
  }
  void TearDown() override {
    Routine_fixture::TearDown();
    active_script.reset();
  }
};

TEST_P(WaitingLoop, TestsReadinessWaitAndCancelInTheOrderOfTheOperation) {
  const auto& param = GetParam();
  Script& script = *active_script;
  // With this error, a taken answer yields the code from error_code_for, and an abandoned one
  // yields code value 0.
  script.error = std::make_exception_ptr(Statistics::UDSServiceFailed(
      drim::dm::types::to_response_code(0x31), drim::dm::types::to_response_code(0x22),
      drim::dm::types::to_response_code(0x24)));
  Scripted_routine& routine = *extension;
  switch (param.timing) {
    case Timing::answer_in_first_wait:
      script.on_first_wait = [&script] { script.ready = true; };
      break;
    case Timing::cancel_and_answer_in_same_wait:
      // The cancel and the answer both land in one wait, so which wins depends on what the
      // operation checks first after waking.
      script.on_first_wait = [&script, &routine] {
        EXPECT_TRUE(routine.cancel({}));
        script.ready = true;
      };
      break;
    case Timing::cancel_before_loop_never_answered:
      // Start and request_results then make no wait at all (waits 0), while stop waits once before
      // it sees the flag.
      script.on_call = [&routine] { routine.raise_cancel_flag(); };
      break;
    case Timing::cancel_before_loop_answer_already_there:
      // Every operation takes the answer with 0 waits here, so each checks readiness before the
      // flag when it enters the loop.
      script.on_call = [&script, &routine] {
        routine.raise_cancel_flag();
        script.ready = true;
      };
      break;
    case Timing::cancel_before_the_operation:
      // This cancel comes with no operation running; the cases expect the later operation to wait
      // once and take its answer, so the old cancel is forgotten.
      EXPECT_TRUE(routine.cancel({}));
      script.on_first_wait = [&script] { script.ready = true; };
      break;
  }

  const Code code = run(param.operation, {0x01, 0x02, 0x03});

  EXPECT_EQ(script.taken, param.answer_taken);
  // For example, stop with answer_in_first_wait waits once, finds ready, get rethrows the error,
  // and the code is 0x24.
  EXPECT_EQ(code_value(code), param.answer_taken ? error_code_for(param.operation) : 0);
  EXPECT_EQ(script.waits, param.waits);
  for (const auto length : script.wait_lengths) {
    EXPECT_EQ(length, std::chrono::milliseconds(1));
  }
  // The response keeps the bytes EE FF in every case, so no outcome here appends to it.
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
}

INSTANTIATE_TEST_SUITE_P(
    Timings, WaitingLoop,
    ::testing::Values(
        Loop_case{"start_answer_in_first_wait", Timing::answer_in_first_wait, Operation::start,
                  true, 1},
        Loop_case{"stop_answer_in_first_wait", Timing::answer_in_first_wait, Operation::stop, true,
                  1},
        Loop_case{"results_answer_in_first_wait", Timing::answer_in_first_wait,
                  Operation::request_results, true, 1},
        // start and request_results look at the answer before the flag; stop
        // looks at the flag right after its wait.
        Loop_case{"start_cancel_and_answer_in_same_wait", Timing::cancel_and_answer_in_same_wait,
                  Operation::start, true, 1},
        Loop_case{"stop_cancel_and_answer_in_same_wait", Timing::cancel_and_answer_in_same_wait,
                  Operation::stop, false, 1},
        Loop_case{"results_cancel_and_answer_in_same_wait", Timing::cancel_and_answer_in_same_wait,
                  Operation::request_results, true, 1},
        Loop_case{"start_cancel_before_loop", Timing::cancel_before_loop_never_answered,
                  Operation::start, false, 0},
        Loop_case{"stop_cancel_before_loop", Timing::cancel_before_loop_never_answered,
                  Operation::stop, false, 1},
        Loop_case{"results_cancel_before_loop", Timing::cancel_before_loop_never_answered,
                  Operation::request_results, false, 0},
        Loop_case{"start_answer_there_before_cancel",
                  Timing::cancel_before_loop_answer_already_there, Operation::start, true, 0},
        Loop_case{"stop_answer_there_before_cancel",
                  Timing::cancel_before_loop_answer_already_there, Operation::stop, true, 0},
        Loop_case{"results_answer_there_before_cancel",
                  Timing::cancel_before_loop_answer_already_there, Operation::request_results, true,
                  0},
        Loop_case{"start_stale_cancel_forgotten", Timing::cancel_before_the_operation,
                  Operation::start, true, 1},
        Loop_case{"stop_stale_cancel_forgotten", Timing::cancel_before_the_operation,
                  Operation::stop, true, 1},
        Loop_case{"results_stale_cancel_forgotten", Timing::cancel_before_the_operation,
                  Operation::request_results, true, 1}),
    case_name<Loop_case>);

// A cancel during the first operation's wait, followed at once by a second
// operation on the same extension that runs to its end before the first looks
// again: the cancel still ends the first, and the second, begun after it, is
// not cancelled by it.
struct Two_operations_case {
  DIAG_PRINTS_NAME(Two_operations_case)
  const char* name;
  // Operation that is cancelled during its first wait.
  Operation waiting;
  // Operation run to completion inside that same wait, after the cancel.
  Operation next;
};

class CancelOfTwoOperations : public Routine_fixture<Statistics, Scripted_routine>,
                              public ::testing::WithParamInterface<Two_operations_case> {
 protected:
  void SetUp() override {
    active_script = std::make_shared<Script>();
    Routine_fixture::SetUp();
  }
  void TearDown() override {
    Routine_fixture::TearDown();
    active_script.reset();
  }
};

TEST_P(CancelOfTwoOperations, TheCancelEndsTheWaitingOperationAndNotTheOneBegunAfterIt) {
  const Two_operations_case& param = GetParam();
  const auto error = std::make_exception_ptr(Statistics::UDSServiceFailed(
      drim::dm::types::to_response_code(0x31), drim::dm::types::to_response_code(0x22),
      drim::dm::types::to_response_code(0x24)));
  // Keeps the first operation's script, because active_script is repointed inside the hook.
  const std::shared_ptr<Script> waiting = active_script;
  waiting->error = error;
  const auto next = std::make_shared<Script>();
  next->error = error;
  // The second operation's answer becomes ready in its own first wait, so it takes it after one
  // wait.
  next->on_first_wait = [script = next.get()] { script->ready = true; };

  Scripted_routine& routine = *extension;
  ext::Record next_response{0xEE, 0xFF};
  Code next_code = Code::kGeneralReject;
  // The cancel is counted first; only then is the second operation started, with its own response
  // record, so the cancel happens before it begins.
  waiting->on_first_wait = [&] {
    EXPECT_TRUE(routine.cancel({}));
    active_script = next;
    ext::Record request{0x01, 0x02, 0x03};
    next_code = routine_test::run(routine, param.next, request, {}, next_response);
  };

  const Code code = run(param.waiting, {0x01, 0x02, 0x03});

  // The first operation gives up without taking its answer after its single wait, and it still
  // ends positively.
  EXPECT_FALSE(waiting->taken);
  EXPECT_EQ(code, Code::kPositiveResponse);
  EXPECT_EQ(waiting->waits, 1);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  EXPECT_TRUE(next->taken);
  // The second operation took its answer and failed with its own code, so the earlier cancel did
  // not end it.
  EXPECT_EQ(code_value(next_code), error_code_for(param.next));
  EXPECT_EQ(next_response, (Bytes{0xEE, 0xFF}));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CancelOfTwoOperations,
    ::testing::Values(Two_operations_case{"start_then_request_results", Operation::start,
                                          Operation::request_results},
                      Two_operations_case{"stop_then_start", Operation::stop, Operation::start},
                      Two_operations_case{"request_results_then_stop", Operation::request_results,
                                          Operation::stop}),
    case_name<Two_operations_case>);

// ---- Cancel from another host thread over the runtime -------------------------

// Signals once when the first call other than Cancel reaches the service.
class Sent_signal {
 public:
  std::function<void(const platform::Received_call&)> observer() {
    return [this](const platform::Received_call& call) {
      // Method id 0 is Cancel, so only the operation's own call sets the signal.
      if (call.method_id != 0) {
        // call_once guards the promise, since setting it a second time would throw.
        std::call_once(once_, [this] { sent_.set_value(); });
      }
    };
  }
  // get_future may be called only once on a std::promise, so each Sent_signal can be waited on
  // once.
  void wait() { sent_.get_future().wait(); }

 private:
  std::once_flag once_;
  std::promise<void> sent_;
};

class CancelWhileWaiting : public Statistics_fixture,
                           public ::testing::WithParamInterface<Operation> {};

TEST_P(CancelWhileWaiting, ReturnsPositiveAppendsNothingAndLogsTheAbandonedCall) {
  const Operation operation = GetParam();
  const auto method_id = full_method_id(operation);
  // The service never answers, so the operation stays in its wait until the cancel ends it.
  platform::set_answer_mode(platform::Answer_mode::never);
  Sent_signal sent;
  platform::set_call_observer(sent.observer());

  Code code = Code::kGeneralReject;
  bool handed_on = false;
  diag::test::with_watchdog([&] {
    std::thread canceller([&] {
      // Cancels only once the operation's call has reached the service, so the cancel always lands
      // during the wait.
      sent.wait();
      handed_on = extension->cancel({{"k", "v"}});
    });
    code = run(operation, {0x01, 0x02, 0x03});
    canceller.join();
  });

  EXPECT_EQ(code, Code::kPositiveResponse);
  EXPECT_TRUE(handed_on);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  // The operation's call is received first and Cancel (id 0) second.
  EXPECT_EQ(received_method_ids(), (std::vector<int>{method_id, 0}));
  EXPECT_EQ(
      platform::received_calls().back().payload,
      (Bytes{0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x6B, 0x00, 0x00, 0x00, 0x01, 0x76}));
  // Exactly one abandoned call is logged, for this operation's method, and every such record is at
  // info level.
  EXPECT_EQ(logged_method_ids("Method_call_request_cancelled"), std::vector<int>{method_id});
  for (const auto& record : platform::Log_sink::records()) {
    if (record.text.find("Method_call_request_cancelled") != std::string::npos) {
      EXPECT_EQ(record.level, ara::log::LogLevel::kInfo);
    }
  }

  // The late answer finds nobody waiting and changes nothing.
  platform::set_call_observer(nullptr);
  // Answering the held calls now must reach nobody, so the response stays unchanged.
  EXPECT_EQ(platform::answer_held_calls({2, {0x31, 0x22, 0x24}}), 2U);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
}

INSTANTIATE_TEST_SUITE_P(Operations, CancelWhileWaiting,
                         ::testing::Values(Operation::start, Operation::stop,
                                           Operation::request_results),
                         operation_name);

TEST_F(Statistics_fixture, ACancelWhoseCallFailsStillAbandonsTheWaitingOperation) {
  platform::set_answer_mode(platform::Answer_mode::never);
  Sent_signal sent;
  platform::set_call_observer(sent.observer());

  Code code = Code::kGeneralReject;
  bool handed_on = false;
  diag::test::with_watchdog([&] {
    std::thread canceller([&] {
      sent.wait();
      // Throwing is switched on only after the start call is sent, so it is the Cancel call that
      // throws.
      platform::set_call_throws(true);
      handed_on = extension->cancel({});
    });
    code = run(Operation::start, {0x01, 0x02, 0x03});
    canceller.join();
  });

  EXPECT_EQ(code, Code::kPositiveResponse);
  EXPECT_TRUE(handed_on);
  // Only the start call is recorded; the failed Cancel leaves no received call, yet the operation
  // is still abandoned.
  EXPECT_EQ(received_method_ids(), std::vector<int>{2});
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
}

// Answers delivered from another thread carry results, not application errors:
// the last reference to a rethrown error may go on the answering thread, and
// the thread sanitizer cannot see the reference counting of exception objects
// inside the (uninstrumented) C++ runtime, so it would report that as a race.

// The found-service handler replaces the proxy while request_results waits for
// the old proxy's call: the call's answer still reaches the waiting operation.
TEST_F(Statistics_fixture, AnAnswerReachesTheWaitingOperationAfterItsProxyWasReplaced) {
  platform::set_answer_mode(platform::Answer_mode::from_thread);
  // The 20 ms delay leaves time for the finder thread to report a new service while
  // request_results is still waiting.
  platform::set_answer_delay(std::chrono::milliseconds(20));
  platform::set_answer({0, {0x5A}});
  Sent_signal sent;
  platform::set_call_observer(sent.observer());

  Code code = Code::kGeneralReject;
  diag::test::with_watchdog([&] {
    std::thread finder([&] {
      sent.wait();
      report({platform::make_service_handle(Service::interface_name, "1")});
    });
    code = run(Operation::request_results);
    finder.join();
  });

  EXPECT_EQ(code, Code::kPositiveResponse);
  // The old proxy's answer byte 0x5A was appended to the response of the waiting operation.
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF, 0x5A}));
  EXPECT_EQ(logged("Service_proxy_constructed").size(), 1U);
  platform::set_call_observer(nullptr);
  // Inline answers with the three-code error let the next stop prove that the replacement proxy
  // serves calls.
  platform::set_answer_mode(platform::Answer_mode::inline_answer);
  platform::set_answer({2, {0x31, 0x22, 0x24}});
  EXPECT_EQ(code_value(run(Operation::stop)), 0x24) << "the new proxy serves the next request";
  EXPECT_EQ(platform::live_ports(), 1U);
}

TEST_F(Statistics_fixture, CancelRacingAnAnswerEndsInEitherTheAnswerOrTheCancellation) {
  platform::set_answer_mode(platform::Answer_mode::from_thread);
  // The short delay lets the cancel land before, during or after the wait across the 90 runs.
  platform::set_answer_delay(std::chrono::microseconds(300));
  platform::set_answer({0, {0x5A}});

  diag::test::with_watchdog([&] {
    for (int round = 0; round < 30; ++round) {
      for (const Operation operation : all_operations) {
        SCOPED_TRACE(std::string(name_of(operation)) + " round " + std::to_string(round));
        // Reset on every run so each response check sees only that run's outcome.
        response = {0xEE, 0xFF};
        // The cancel starts alongside the operation, with no ordering between them.
        std::thread canceller([this] { extension->cancel({}); });
        const Code code = run(operation, {0x01, 0x02, 0x03});
        canceller.join();
        EXPECT_EQ(code, Code::kPositiveResponse);
        if (operation == Operation::request_results) {
          // request_results may either be cancelled, leaving EE FF, or take the answer and append
          // 0x5A.
          EXPECT_TRUE(response == (Bytes{0xEE, 0xFF}) || response == (Bytes{0xEE, 0xFF, 0x5A}));
        } else {
          EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
        }
      }
    }
    // Waits for the answering side before the watchdog scope ends, so no delayed answer is still
    // pending afterwards.
    platform::wait_for_responder();
  });
}

}  // namespace
}  // namespace routine_test
