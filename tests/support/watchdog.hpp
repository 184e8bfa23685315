#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

namespace diag::test {

// Runs a scenario on its own thread; if it has not finished within the limit the
// process aborts with a message, so a deadlock fails the test instead of hanging it.
inline void with_watchdog(const std::function<void()>& scenario,
                          std::chrono::seconds limit = std::chrono::seconds(20)) {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  std::thread worker([&] {
    scenario();
    std::lock_guard<std::mutex> lock(mutex);
    done = true;
    done_signal.notify_one();
  });
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (!done_signal.wait_for(lock, limit, [&] { return done; })) {
      std::fprintf(stderr, "watchdog: scenario did not finish within %lld s (deadlock?)\n",
                   static_cast<long long>(limit.count()));
      std::abort();
    }
  }
  worker.join();
}

}  // namespace diag::test
