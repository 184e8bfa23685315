// The library's side of a strand: one runner per busy period, stopping,
// draining and destruction, and taking a task back when the pool refuses its
// runner. The stand-in's pool and runner execute the tasks.
#include "host_interface/strand.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "diag_platform/runtime_control.hpp"
#include "tests/support/runtime_test.hpp"
#include "tests/support/watchdog.hpp"

namespace {

namespace dp = diag::platform;
using diag::test::Strand_view;
using diag::test::view;
using diag::test::with_watchdog;
using drim::com::Strand;

class Strand_test : public diag::test::Runtime_test {};

TEST_F(Strand_test, TwoTasksPostedToAnIdleStrandShareOneRunnerAndRunInPostingOrder) {
  // Manual pool mode lets the test count exactly how many runner tasks the strand posted to the
  // pool.
  dp::set_pool_mode(dp::Pool_mode::manual);
  with_watchdog("two tasks on one runner", [] {
    Strand strand(&dp::pool());
    std::vector<int> order;
    // The first post to an idle strand posts a runner, and the second post joins that busy period,
    // giving one pool task and two pending strand tasks.
    strand.internal_post([&] { order.push_back(1); });
    strand.internal_post([&] { order.push_back(2); });
    EXPECT_EQ(dp::queued_pool_tasks(), 1u);
    EXPECT_EQ(view(strand).pending, 2u);

    // Running that single pool task executes both strand tasks in posting order. Afterwards the
    // state reads state_running with nothing pending, and the calling thread is not counted as
    // inside the strand.
    EXPECT_EQ(dp::run_pending_tasks(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    const Strand_view after = view(strand);
    EXPECT_EQ(after.pending, 0u);
    EXPECT_EQ(after.state, Strand::state_running);
    EXPECT_FALSE(strand.running_in_this_thread());

    // The next busy period gets a runner of its own.
    strand.internal_post([&] { order.push_back(3); });
    EXPECT_EQ(dp::queued_pool_tasks(), 1u);
    EXPECT_EQ(dp::run_pending_tasks(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  });
}

TEST_F(Strand_test, RunningInThisThreadCanBeAskedFromAnyThreadWhileTasksRun) {
  // Two workers run the strand's tasks while a separate asker thread keeps polling
  // running_in_this_thread.
  dp::set_pool_mode(dp::Pool_mode::workers, 2);
  with_watchdog("running thread asked from outside", [] {
    Strand strand(&dp::pool());
    std::atomic<bool> posting{true};
    std::atomic<bool> outside_answered_true{false};
    std::atomic<int> inside_answered_false{0};
    // The asker never runs strand tasks, so it must never get true, while every task must get
    // true.
    std::thread asker([&] {
      while (posting.load()) {
        if (strand.running_in_this_thread()) {
          outside_answered_true = true;
        }
        std::this_thread::yield();
      }
    });
    for (int task = 0; task < 500; ++task) {
      strand.internal_post([&] {
        if (!strand.running_in_this_thread()) {
          ++inside_answered_false;
        }
      });
    }
    // The asker is stopped only after stop_and_wait, so it polls for the whole time the 500 tasks
    // run.
    strand.stop_and_wait();
    posting = false;
    asker.join();

    EXPECT_FALSE(outside_answered_true.load());
    EXPECT_EQ(inside_answered_false.load(), 0);
  });
}

TEST_F(Strand_test, StopAndWaitInsideOwnTaskReturnsAtOnceAndLeavesTheStrandDraining) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  with_watchdog("stop from own task", [] {
    Strand strand(&dp::pool());
    bool on_own_thread = false;
    std::uint8_t state_after_stop = Strand::state_running;
    strand.internal_post([&] {
      on_own_thread = strand.running_in_this_thread();
      // A task cannot wait for itself, so stopping from inside it returns at once with the state
      // draining. The strand reaches stopped once the task completes.
      strand.stop_and_wait();
      state_after_stop = view(strand).state;
    });
    dp::run_pending_tasks();

    EXPECT_TRUE(on_own_thread);
    EXPECT_EQ(state_after_stop, Strand::state_draining);
    const Strand_view after = view(strand);
    EXPECT_EQ(after.state, Strand::state_stopped);
    EXPECT_EQ(after.pending, 0u);
    EXPECT_FALSE(strand.running_in_this_thread());
  });
}

TEST_F(Strand_test, StopAndWaitOnAnIdleStrandStopsAtOnceAndLaterTasksAreDropped) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  with_watchdog("stop of an idle strand", [] {
    Strand strand(&dp::pool());
    // With nothing pending, stop_and_wait goes straight to state_stopped.
    strand.stop_and_wait();
    EXPECT_EQ(view(strand).state, Strand::state_stopped);

    bool ran = false;
    auto token = std::make_shared<int>(0);
    // A post to a stopped strand neither queues the task nor posts a runner. A use count of 1
    // shows that the task and its token were destroyed inside internal_post.
    strand.internal_post([&ran, token] { ran = true; });
    const Strand_view after = view(strand);
    EXPECT_EQ(after.pending, 0u);
    EXPECT_EQ(after.queued, 0u);
    EXPECT_EQ(token.use_count(), 1) << "the dropped task is destroyed at once";
    EXPECT_EQ(dp::queued_pool_tasks(), 0u);
    EXPECT_EQ(dp::run_pending_tasks(), 0u);
    EXPECT_FALSE(ran);
  });
}

TEST_F(Strand_test, DestroyingAStrandWithTasksPendingWaitsUntilTheyFinished) {
  // The first task blocks on the gate, so destruction begins while both tasks are pending. The 100
  // rounds vary the thread interleaving.
  with_watchdog("destruction with tasks pending", [] {
    for (int round = 0; round < 100; ++round) {
      auto strand = std::make_unique<Strand>(&dp::pool());
      std::promise<void> gate;
      std::shared_future<void> opened = gate.get_future().share();
      bool first_finished = false;
      bool second_finished = false;
      strand->internal_post([&] {
        opened.wait();
        first_finished = true;
      });
      strand->internal_post([&] { second_finished = true; });
      std::thread destroyer([&] {
        // reset runs the destructor on another thread, and the destructor must block until both
        // tasks have run. The gate opens only after that thread has started.
        strand.reset();
        EXPECT_TRUE(first_finished);
        EXPECT_TRUE(second_finished);
      });
      gate.set_value();
      destroyer.join();
    }
  });
}

// A stopped pool refuses the runner: the strand takes the task back, so that
// neither a stop nor the destruction waits for work nobody will run.
TEST_F(Strand_test, ATaskWhoseRunnerThePoolRefusesIsTakenBackAndNothingWaitsForIt) {
  // The pool is stopped before the strand is built, so internal_post sees its runner refused.
  dp::stop_pool();
  with_watchdog("refused runner", [] {
    auto strand = std::make_unique<Strand>(&dp::pool());
    bool ran = false;
    auto token = std::make_shared<int>(0);
    strand->internal_post([&ran, token] { ran = true; });
    const Strand_view after = view(*strand);
    EXPECT_EQ(after.pending, 0u);
    EXPECT_EQ(after.queued, 0u);
    // pending and queued back at zero, with the token released, show that the task was taken back
    // and destroyed.
    EXPECT_EQ(token.use_count(), 1);

    // Neither stop_and_wait nor destruction may block here; the watchdog aborts the process if
    // either does.
    strand->stop_and_wait();
    EXPECT_EQ(view(*strand).state, Strand::state_stopped);
    strand.reset();
    EXPECT_FALSE(ran);
  });
  // Checked after the watchdog returns: the refused runner left nothing in the pool queue.
  EXPECT_EQ(dp::queued_pool_tasks(), 0u);
}

}  // namespace
