#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "host_interface/host_import.hpp"
#include "host_interface/thread_pool.hpp"

namespace vesk::com {

class Interface {
 public:
  Interface() = default;
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;
  virtual ~Interface() = default;
};

}  // namespace vesk::com

namespace drim::com {

class Task_dispatcher : public vesk::com::Interface {
 public:
  virtual bool running_in_this_thread() const = 0;
};

// A task queue whose tasks run one at a time on the host's pool, in posting
// order. One runner is posted per busy period; the host's `run` executes the
// queued tasks. Stopping is final.
//
// Lock order: `mutex` is held while the runner is posted, and the pool's mutex
// is taken inside; nothing takes the two in the other order.
class DIAG_HOST_API Strand : Task_dispatcher {
 public:
  static constexpr std::uint8_t state_running = 0;
  static constexpr std::uint8_t state_draining = 1;
  static constexpr std::uint8_t state_stopped = 2;

  explicit Strand(static_thread_pool* host_pool) noexcept : pool(host_pool) {}

  ~Strand() override {
    std::unique_lock<std::mutex> lock(mutex);
    state = state_stopped;
    if (running_thread.load(std::memory_order_relaxed) != std::this_thread::get_id()) {
      condition.wait(lock, [this] { return pending == 0; });
    }
    // Tasks still queued are destroyed unrun with the queue.
  }

  // Any thread may ask, with or without `mutex`. Only equality with the
  // caller's own id matters, and a thread always reads its own last store, so
  // a relaxed load answers exactly.
  bool running_in_this_thread() const override {
    return running_thread.load(std::memory_order_relaxed) == std::this_thread::get_id();
  }

  // Queues one task. A stopped strand drops it; a draining one still accepts it.
  // When the pool refuses the runner, the task is taken back out so that the
  // strand never waits for work nobody will run.
  template <typename F>
  void internal_post(F&& task) {
    std::lock_guard<std::mutex> lock(mutex);
    if (state == state_stopped) {
      return;
    }
    queue.emplace_back(std::forward<F>(task));
    ++pending;
    if (pending == 1) {
      bool posted = false;
      try {
        posted = pool != nullptr && pool->post(std::function<void()>([this] { run(); }));
      } catch (...) {
        withdraw_last();
        throw;
      }
      if (!posted) {
        withdraw_last();
      }
    }
  }

  // Stops the strand: draining while tasks are pending, else stopped at once.
  // Unless called on the strand's own thread, waits until it is stopped with
  // nothing pending.
  void stop_and_wait() {
    std::unique_lock<std::mutex> lock(mutex);
    if (state == state_running) {
      state = pending > 0 ? state_draining : state_stopped;
    }
    if (!running_in_this_thread()) {
      condition.wait(lock, [this] { return state == state_stopped && pending == 0; });
    }
  }

  // Host operation: runs the queued tasks on the calling pool thread.
  void run();

  static_thread_pool* pool;
  std::mutex mutex;
  std::uint8_t state{state_running};
  std::uint32_t pending{0};
  std::condition_variable condition;
  // Written by the host's runner (under `mutex`), read by running_in_this_thread.
  std::atomic<std::thread::id> running_thread{std::thread::id()};
  std::deque<std::function<void()>> queue;

  // The layout is shared with the host: the atomic must be the plain id.
  static_assert(std::atomic<std::thread::id>::is_always_lock_free);
  static_assert(sizeof(std::atomic<std::thread::id>) == sizeof(std::thread::id));

 private:
  // Called with `mutex` held after the pool refused the runner for the task
  // just queued (the only one pending).
  void withdraw_last() noexcept {
    queue.pop_back();
    --pending;
    if (pending == 0 && state == state_draining) {
      state = state_stopped;
    }
    condition.notify_all();
  }
};

}  // namespace drim::com
