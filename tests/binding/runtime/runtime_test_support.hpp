#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "diag_platform/runtime_control.hpp"

namespace diag::test {

// Runs a scenario on a thread of its own and waits for it. A scenario that has
// not finished within the limit is taken to be deadlocked: the message names
// it and the process aborts, so the test fails instead of hanging. An
// exception of the scenario is passed on to the caller.
template <typename Scenario>
void within_watchdog(const char* what, Scenario&& scenario,
                     std::chrono::seconds limit = std::chrono::seconds(10)) {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::exception_ptr failure;
  std::thread runner([&] {
    try {
      scenario();
    } catch (...) {
      failure = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    finished.notify_all();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (!finished.wait_for(lock, limit, [&] { return done; })) {
      std::fprintf(stderr, "watchdog: \"%s\" did not finish within %lld s; aborting\n", what,
                   static_cast<long long>(limit.count()));
      std::fflush(stderr);
      std::abort();
    }
  }
  runner.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

// Every test starts and ends with the runtime at its defaults.
class Runtime_test : public ::testing::Test {
 protected:
  void SetUp() override { diag::platform::reset_runtime(); }
  void TearDown() override { diag::platform::reset_runtime(); }
};

}  // namespace diag::test
