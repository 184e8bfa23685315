#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

namespace diag::test {

inline constexpr std::chrono::seconds watchdog_limit{20};

// Runs a scenario on a thread of its own and waits for it. A scenario that has
// not finished within the limit is taken to be deadlocked: the message names
// it and the process aborts, so the test fails instead of hanging. An
// exception of the scenario is passed on to the caller.
template <typename Scenario>
void with_watchdog(const char* what, Scenario&& scenario,
                   std::chrono::seconds limit = watchdog_limit) {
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
      std::fprintf(stderr, "watchdog: \"%s\" did not finish within %lld s (deadlock?); aborting\n",
                   what, static_cast<long long>(limit.count()));
      std::fflush(stderr);
      std::abort();
    }
  }
  runner.join();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

template <typename Scenario>
void with_watchdog(Scenario&& scenario, std::chrono::seconds limit = watchdog_limit) {
  with_watchdog("scenario", std::forward<Scenario>(scenario), limit);
}

}  // namespace diag::test
