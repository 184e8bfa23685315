#pragma once

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace diag::test {

inline constexpr std::chrono::seconds watchdog_limit{20};

// Writes the stack of every thread of this process to stderr: gdb attaches to
// the process, prints them and detaches. Without gdb only a line says so.
inline void print_all_stacks() {
#ifdef __linux__
  // Where the kernel lets only ancestors trace a process, allow the debugger.
  static_cast<void>(prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0));
#endif
  std::fflush(stdout);
  std::fflush(stderr);
  const std::string command =
      "timeout 120 gdb -batch -nx -p " + std::to_string(getpid()) +
      " -ex 'set pagination off' -ex 'thread apply all bt' </dev/null 1>&2 2>/dev/null"
      " || echo 'watchdog: no stacks (gdb missing or not allowed to attach)' 1>&2";
  // NOLINTNEXTLINE(concurrency-mt-unsafe): a hang was found; this prints stacks, then aborts.
  static_cast<void>(std::system(command.c_str()));
  std::fflush(stderr);
}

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
      print_all_stacks();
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

// Watches the operations of a fixed number of threads, each with a slot of its
// own: an operation that runs longer than the limit is taken to hang, and the
// process prints its name, every thread's stack and aborts. The watching
// thread sleeps until the oldest running operation would overrun.
class Operation_watchdog {
 public:
  using Clock = std::chrono::steady_clock;

  // Marks the operation of one slot for as long as it lives.
  class Watch {
   public:
    Watch(Operation_watchdog& watchdog, std::size_t slot, const char* what) noexcept
        : slot_(watchdog.slots_[slot]) {
      slot_.what.store(what, std::memory_order_relaxed);
      slot_.since.store(Clock::now().time_since_epoch().count(), std::memory_order_release);
    }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;
    ~Watch() { slot_.since.store(idle, std::memory_order_release); }

   private:
    friend class Operation_watchdog;
    struct Slot {
      std::atomic<Clock::rep> since{idle};
      std::atomic<const char*> what{""};
    };
    Slot& slot_;
  };

  Operation_watchdog(std::size_t slots, std::chrono::milliseconds limit)
      : limit_(limit), slots_(slots), watcher_([this] { watch_all(); }) {}
  Operation_watchdog(const Operation_watchdog&) = delete;
  Operation_watchdog& operator=(const Operation_watchdog&) = delete;
  ~Operation_watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    stop_.notify_all();
    watcher_.join();
  }

 private:
  static constexpr Clock::rep idle = std::numeric_limits<Clock::rep>::min();

  void watch_all() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopped_) {
      const Clock::time_point now = Clock::now();
      Clock::time_point oldest = now;
      for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
        const Clock::rep since = slots_[slot].since.load(std::memory_order_acquire);
        if (since == idle) {
          continue;
        }
        const Clock::time_point began{Clock::duration(since)};
        if (now - began > limit_) {
          overrun(slot, now - began);
        }
        oldest = std::min(oldest, began);
      }
      stop_.wait_until(lock, oldest + limit_ + std::chrono::milliseconds(1),
                       [this] { return stopped_; });
    }
  }

  [[noreturn]] void overrun(std::size_t slot, Clock::duration running) const {
    std::fprintf(stderr,
                 "watchdog: operation \"%s\" of thread slot %zu has run for %lld ms, over the "
                 "limit of %lld ms; stacks of every thread follow, then the test aborts\n",
                 slots_[slot].what.load(std::memory_order_relaxed), slot,
                 static_cast<long long>(
                     std::chrono::duration_cast<std::chrono::milliseconds>(running).count()),
                 static_cast<long long>(limit_.count()));
    print_all_stacks();
    std::abort();
  }

  const std::chrono::milliseconds limit_;
  std::vector<Watch::Slot> slots_;
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopped_{false};
  std::thread watcher_;
};

}  // namespace diag::test
