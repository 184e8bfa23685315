#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include "host_interface/host_import.hpp"

namespace drim::com {

// The host's thread pool. The members below are shared with the host runtime;
// `post` is compiled into the library, `sub_outstanding_work` belongs to the host.
class DIAG_HOST_API static_thread_pool {
 public:
  static constexpr std::uint8_t state_running = 0;
  static constexpr std::uint8_t state_stopped = 2;

  static_thread_pool() = default;
  static_thread_pool(const static_thread_pool&) = delete;
  static_thread_pool& operator=(const static_thread_pool&) = delete;

  // Queues f for a pool thread. Returns false, with f dropped, when the pool is
  // stopped; throws when the task cannot be queued. Either way nothing is counted.
  template <typename F>
  bool post(F&& f) {
    if (state.load(std::memory_order_acquire) == state_stopped) {
      return false;
    }
    outstanding_work.fetch_add(1, std::memory_order_relaxed);
    {
      std::unique_lock<std::mutex> lock(mutex, std::defer_lock);
      try {
        lock.lock();
      } catch (...) {
        sub_outstanding_work();
        throw;
      }
      try {
        queue.emplace_back(std::forward<F>(f));
      } catch (...) {
        lock.unlock();
        sub_outstanding_work();
        throw;
      }
    }
    condition.notify_one();
    outstanding_work.fetch_add(1, std::memory_order_relaxed);
    sub_outstanding_work();
    return true;
  }

  // Takes one unit off the outstanding-work count.
  void sub_outstanding_work() noexcept;

  std::atomic<std::uint32_t> outstanding_work{0};
  std::atomic<std::uint8_t> state{state_running};
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  std::condition_variable condition;
};

}  // namespace drim::com
