// The stand-in's strand runner: it runs a strand's queued tasks one at a time
// on a pool thread and ends the busy period (or the draining) after the last.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/strand.hpp"
#include "tests/support/runtime_test.hpp"
#include "tests/support/watchdog.hpp"

namespace {

namespace dp = diag::platform;
using diag::test::Strand_view;
using diag::test::view;
using diag::test::with_watchdog;
using drim::com::Strand;

class Strand_runner_test : public diag::test::Runtime_test {};

// Tasks posted from several threads never overlap and keep each poster's
// order. The bookkeeping is deliberately unsynchronised: only the strand
// orders the tasks, so ThreadSanitizer reports any gap in it.
TEST_F(Strand_runner_test, TasksPostedFromSeveralThreadsRunOneAtATimeInEachPostersOrder) {
  dp::set_pool_mode(dp::Pool_mode::workers, 4);
  constexpr int posters = 4;
  constexpr int posts_each = 300;
  with_watchdog("serialised tasks", [&] {
    Strand strand(&dp::pool());
    std::atomic<int> in_task{0};
    std::atomic<int> most_in_task{0};
    std::array<int, posters> last_seen{};
    last_seen.fill(-1);
    bool in_order = true;
    int ran = 0;

    std::vector<std::thread> threads;
    threads.reserve(posters);
    for (int poster = 0; poster < posters; ++poster) {
      threads.emplace_back([&, poster] {
        for (int sequence = 0; sequence < posts_each; ++sequence) {
          strand.internal_post([&, poster, sequence] {
            const int now = in_task.fetch_add(1) + 1;
            int most = most_in_task.load();
            while (now > most && !most_in_task.compare_exchange_weak(most, now)) {
            }
            const auto slot = static_cast<std::size_t>(poster);
            in_order = in_order && last_seen[slot] == sequence - 1;
            last_seen[slot] = sequence;
            ++ran;
            in_task.fetch_sub(1);
          });
        }
      });
    }
    for (auto& thread : threads) {
      thread.join();
    }
    strand.stop_and_wait();

    EXPECT_EQ(most_in_task.load(), 1);
    EXPECT_TRUE(in_order);
    EXPECT_EQ(ran, posters * posts_each);
    const Strand_view after = view(strand);
    EXPECT_EQ(after.state, Strand::state_stopped);
    EXPECT_EQ(after.pending, 0u);
  });
}

// A found list reported while the search is being stopped is still handled,
// and the strand becomes stopped only after it.
TEST_F(Strand_runner_test, ATaskPostedWhileDrainingRunsBeforeTheStrandIsStopped) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  with_watchdog("post while draining", [] {
    Strand strand(&dp::pool());
    std::vector<std::string> order;
    std::uint8_t state_in_late_task = Strand::state_stopped;
    strand.internal_post([&] {
      strand.stop_and_wait();
      // Posted from another thread, as the finder would.
      std::thread host([&] {
        strand.internal_post([&] {
          state_in_late_task = view(strand).state;
          order.emplace_back("late");
        });
      });
      host.join();
      order.emplace_back("first");
    });
    EXPECT_EQ(dp::run_pending_tasks(), 1u);

    EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
    EXPECT_EQ(state_in_late_task, Strand::state_draining);
    const Strand_view after = view(strand);
    EXPECT_EQ(after.state, Strand::state_stopped);
    EXPECT_EQ(after.pending, 0u);
  });
}

TEST_F(Strand_runner_test, AThrowingTaskCountsAsFinishedAndTheNextOneRuns) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  with_watchdog("throwing task", [] {
    Strand strand(&dp::pool());
    bool next_ran = false;
    strand.internal_post([] { throw std::runtime_error("handler failed"); });
    strand.internal_post([&] { next_ran = true; });
    EXPECT_EQ(dp::run_pending_tasks(), 1u);
    EXPECT_TRUE(next_ran);
    EXPECT_EQ(view(strand).pending, 0u);
    strand.stop_and_wait();
  });
}

// The stopper is released by the runner; whichever of the two gets there
// first, stop_and_wait returns only once the task is over. Repeated to meet
// both orders.
TEST_F(Strand_runner_test, StopAndWaitReturnsOnlyAfterThePendingTaskFinished) {
  with_watchdog("stop with a task pending", [] {
    for (int round = 0; round < 200; ++round) {
      Strand strand(&dp::pool());
      std::promise<void> gate;
      std::shared_future<void> opened = gate.get_future().share();
      bool finished = false;  // ordered by the strand's mutex only
      strand.internal_post([&] {
        opened.wait();
        finished = true;
      });
      std::thread stopper([&] {
        strand.stop_and_wait();
        EXPECT_TRUE(finished);
        const Strand_view after = view(strand);
        EXPECT_EQ(after.state, Strand::state_stopped);
        EXPECT_EQ(after.pending, 0u);
      });
      gate.set_value();
      stopper.join();
    }
  });
}

// The waiter frees the strand as soon as it sees it stopped; the runner must
// not touch it after its last notification (AddressSanitizer and
// ThreadSanitizer report it if it does).
TEST_F(Strand_runner_test, AStrandFreedRightAfterItsStopIsNoLongerTouchedByItsRunner) {
  dp::set_pool_mode(dp::Pool_mode::workers, 4);
  with_watchdog("free right after stop", [] {
    for (int round = 0; round < 2000; ++round) {
      auto strand = std::make_unique<Strand>(&dp::pool());
      strand->internal_post([] {});
      strand->stop_and_wait();
      strand.reset();
    }
  });
}

// A runner already queued when the pool stops still runs, so the strand whose
// tasks it carries can be stopped and destroyed.
TEST_F(Strand_runner_test, ARunnerQueuedBeforeThePoolStopsStillRunsItsTasks) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  with_watchdog("runner queued before the stop", [] {
    auto strand = std::make_unique<Strand>(&dp::pool());
    bool ran = false;
    strand->internal_post([&ran] { ran = true; });
    dp::stop_pool();
    EXPECT_EQ(dp::run_pending_tasks(), 1u);
    EXPECT_TRUE(ran);
    strand->stop_and_wait();
    EXPECT_EQ(view(*strand).state, Strand::state_stopped);
    strand.reset();
  });
}

}  // namespace
