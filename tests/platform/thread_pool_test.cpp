/*
 * Tests the process thread pool reached through dp::pool(). Worker mode must run every task posted
 * from several threads. Stopping must refuse new posts yet still let the queued tasks run. In
 * manual mode only run_pending_tasks runs tasks, and tasks left queued pass to the workers of the
 * next mode. Changing the mode from inside a pool task is refused. Tests read outstanding() before
 * posting and expect the same value once the tasks have run and the workers are joined.
 */
#include "host_interface/thread_pool.hpp"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdint>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "tests/support/runtime_test.hpp"
#include "tests/support/watchdog.hpp"

namespace {

namespace dp = diag::platform;
using diag::test::outstanding;
using diag::test::with_watchdog;

class Thread_pool_test : public diag::test::Runtime_test {};

// Work is given back after each task; joining the workers (a mode change)
// guarantees that every give-back has happened.
TEST_F(Thread_pool_test, WorkersRunEveryTaskPostedFromSeveralThreadsAndGiveBackItsWork) {
  // Three worker threads take tasks from the queue.
  dp::set_pool_mode(dp::Pool_mode::workers, 3);
  const std::uint32_t before = outstanding();
  constexpr int per_thread = 200;
  std::mutex mutex;
  std::condition_variable all_ran;
  // 400 tasks in all; the one that brings the count to zero wakes the waiter.
  int left = 2 * per_thread;
  with_watchdog("workers drain the queue", [&] {
    auto post_some = [&] {
      for (int i = 0; i < per_thread; ++i) {
        dp::pool().post([&] {
          std::lock_guard<std::mutex> lock(mutex);
          if (--left == 0) {
            all_ran.notify_all();
          }
        });
      }
    };
    std::thread first(post_some);
    std::thread second(post_some);
    first.join();
    second.join();
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers a notification sent before the wait starts, and spurious wake-ups.
    all_ran.wait(lock, [&] { return left == 0; });
  });
  // Changing the mode joins the workers, so every task's give-back has finished before
  // outstanding() is read.
  dp::set_pool_mode(dp::Pool_mode::manual);
  EXPECT_EQ(outstanding(), before);
}

TEST_F(Thread_pool_test, StoppingRefusesNewTasksButStillRunsTheQueuedOnes) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  const std::uint32_t before = outstanding();
  int ran = 0;
  dp::pool().post([&ran] { ++ran; });
  dp::pool().post([&ran] { ++ran; });
  dp::stop_pool();
  EXPECT_EQ(dp::pool().state.load(), drim::com::static_thread_pool::state_stopped);
  // A refused post returns false and does not queue the task, so the queue still holds two.
  EXPECT_FALSE(dp::pool().post([&ran] { ++ran; }));
  EXPECT_EQ(dp::queued_pool_tasks(), 2u);
  EXPECT_EQ(dp::run_pending_tasks(), 2u);
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(outstanding(), before);

  // Setting a mode again puts the pool back in the running state.
  dp::set_pool_mode(dp::Pool_mode::manual);
  EXPECT_EQ(dp::pool().state.load(), drim::com::static_thread_pool::state_running);
  EXPECT_TRUE(dp::pool().post([] {}));
  EXPECT_EQ(dp::run_pending_tasks(), 1u);
}

TEST_F(Thread_pool_test, TasksQueuedInManualModeAreRunByTheWorkersOfTheNextMode) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  std::promise<std::thread::id> ran_on;
  auto future = ran_on.get_future();
  dp::pool().post([&] { ran_on.set_value(std::this_thread::get_id()); });
  with_watchdog("queued task reaches a worker", [&] {
    // The task queued in manual mode is expected to run on the new worker, so the future yields a
    // thread id other than the test's.
    dp::set_pool_mode(dp::Pool_mode::workers, 1);
    EXPECT_NE(future.get(), std::this_thread::get_id());
  });
}

TEST_F(Thread_pool_test, RunPendingTasksAlsoRunsTasksQueuedMeanwhile) {
  dp::set_pool_mode(dp::Pool_mode::manual);
  bool inner_ran = false;
  dp::pool().post([&] { dp::pool().post([&] { inner_ran = true; }); });
  // Counts both tasks, because the inner one was posted while run_pending_tasks was already
  // running.
  EXPECT_EQ(dp::run_pending_tasks(), 2u);
  EXPECT_TRUE(inner_ran);
}

TEST_F(Thread_pool_test, ChangingTheModeFromAPoolTaskIsRefusedInsteadOfJoiningItself) {
  std::promise<bool> refused;
  auto future = refused.get_future();
  with_watchdog("mode change from a worker", [&] {
    // From a worker thread, a mode change would have to join that same thread. The test expects
    // logic_error instead, and the promise records which outcome happened.
    dp::pool().post([&] {
      try {
        dp::set_pool_mode(dp::Pool_mode::manual);
        refused.set_value(false);
      } catch (const std::logic_error&) {
        refused.set_value(true);
      }
    });
    EXPECT_TRUE(future.get());
  });
}

TEST_F(Thread_pool_test, TheFactoryHandsOutTheProcessPoolAsNumberZero) {
  const auto factory = drim::com::runtime::Component_singleton::get_thread_pool_factory();
  ASSERT_NE(factory, nullptr);
  // Number zero is the same object as dp::pool(); any other number yields null.
  EXPECT_EQ(factory->get_thread_pool(0), &dp::pool());
  EXPECT_EQ(factory->get_thread_pool(1), nullptr);
}

}  // namespace
