#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/ara_log.hpp"
#include "host_interface/host_runtime.hpp"
#include "runtime_parts.hpp"

namespace drim::com {

void static_thread_pool::sub_outstanding_work() noexcept {
  outstanding_work.fetch_sub(1, std::memory_order_acq_rel);
}

}  // namespace drim::com

namespace diag::platform {

namespace {

// Runs one pool task: a task's exception ends only that task. The task is
// destroyed before its unit of outstanding work is given back, so that a
// caller who sees the count drop also sees everything the task held released.
void run_pool_task(drim::com::static_thread_pool& pool, std::function<void()> task) noexcept {
  try {
    task();
  } catch (...) {
    // A pool task has nobody to report to.
  }
  task = nullptr;
  pool.sub_outstanding_work();
}

// The process-wide pool and the threads that work on it. Worker threads exist
// only in worker mode; every one of them is joined at a mode change, at
// reset_runtime() and when this owner is destroyed at process exit.
class Pool_owner {
 public:
  Pool_owner() {
    // Tasks running on the workers log through these; constructing them first
    // makes them outlive this owner, whose destructor joins the workers.
    static_cast<void>(ara::com::logger());
    static_cast<void>(port_logger());
    static_cast<void>(Log_sink::records());
    std::lock_guard<std::mutex> control(control_mutex_);
    start_workers(Pool_mode::workers, 2);
  }

  Pool_owner(const Pool_owner&) = delete;
  Pool_owner& operator=(const Pool_owner&) = delete;

  ~Pool_owner() {
    std::lock_guard<std::mutex> control(control_mutex_);
    join_workers();
  }

  drim::com::static_thread_pool pool;

  void set_mode(Pool_mode mode, unsigned workers) {
    std::lock_guard<std::mutex> control(control_mutex_);
    if (on_worker_thread()) {
      // Joining would wait for the calling thread itself.
      throw std::logic_error("the pool mode cannot be changed from a pool task");
    }
    join_workers();
    pool.state.store(drim::com::static_thread_pool::state_running, std::memory_order_release);
    start_workers(mode, workers);
  }

  // Refuses further posts. Tasks already queued still run: a strand whose
  // runner is queued counts its tasks as pending, and dropping the runner would
  // leave that strand waiting forever.
  void stop() {
    pool.state.store(drim::com::static_thread_pool::state_stopped, std::memory_order_release);
  }

  std::size_t run_pending() {
    std::size_t ran = 0;
    std::unique_lock<std::mutex> lock(pool.mutex);
    while (!pool.queue.empty()) {
      std::function<void()> task = std::move(pool.queue.front());
      pool.queue.pop_front();
      lock.unlock();
      run_pool_task(pool, std::move(task));
      ++ran;
      lock.lock();
    }
    return ran;
  }

  std::size_t queued() {
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.queue.size();
  }

 private:
  // Called with control_mutex_ held.
  void start_workers(Pool_mode mode, unsigned count) {
    {
      std::lock_guard<std::mutex> lock(pool.mutex);
      quit_ = false;
    }
    if (mode != Pool_mode::workers) {
      return;
    }
    workers_.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
      workers_.emplace_back([this] { work(); });
    }
    std::lock_guard<std::mutex> ids(ids_mutex_);
    worker_ids_.clear();
    for (const auto& worker : workers_) {
      worker_ids_.push_back(worker.get_id());
    }
  }

  // Called with control_mutex_ held. A worker finishes the task it is running;
  // tasks still queued stay queued.
  void join_workers() {
    {
      std::lock_guard<std::mutex> lock(pool.mutex);
      quit_ = true;
    }
    pool.condition.notify_all();
    for (auto& worker : workers_) {
      worker.join();
    }
    workers_.clear();
    std::lock_guard<std::mutex> ids(ids_mutex_);
    worker_ids_.clear();
  }

  bool on_worker_thread() {
    std::lock_guard<std::mutex> ids(ids_mutex_);
    return std::find(worker_ids_.begin(), worker_ids_.end(), std::this_thread::get_id()) !=
           worker_ids_.end();
  }

  // A worker waits on the pool's condition, which the library's post notifies
  // once per queued task. It also runs tasks that reach the queue of a pool
  // stopped meanwhile (post tests the state before it takes the lock).
  void work() {
    std::unique_lock<std::mutex> lock(pool.mutex);
    for (;;) {
      pool.condition.wait(lock, [this] { return quit_ || !pool.queue.empty(); });
      if (quit_) {
        return;
      }
      std::function<void()> task = std::move(pool.queue.front());
      pool.queue.pop_front();
      lock.unlock();
      run_pool_task(pool, std::move(task));
      lock.lock();
    }
  }

  std::mutex control_mutex_;          // serialises mode changes; taken before pool.mutex
  std::vector<std::thread> workers_;  // guarded by control_mutex_
  bool quit_{false};                  // guarded by pool.mutex
  std::mutex ids_mutex_;              // guards worker_ids_, read from any thread
  std::vector<std::thread::id> worker_ids_;
};

Pool_owner& pool_owner() {
  static Pool_owner owner;
  return owner;
}

class Pool_factory final : public drim::com::runtime::Thread_pool_factory {
 public:
  // There is one pool, number 0.
  drim::com::static_thread_pool* get_thread_pool(int index) override {
    return index == 0 ? &pool() : nullptr;
  }
};

}  // namespace

void set_pool_mode(Pool_mode mode, unsigned workers) { pool_owner().set_mode(mode, workers); }

std::size_t run_pending_tasks() { return pool_owner().run_pending(); }

std::size_t queued_pool_tasks() { return pool_owner().queued(); }

void stop_pool() { pool_owner().stop(); }

drim::com::static_thread_pool& pool() { return pool_owner().pool; }

namespace detail {

void reset_pool() { set_pool_mode(Pool_mode::workers, 2); }

}  // namespace detail

}  // namespace diag::platform

namespace drim::com::runtime {

Thread_pool_factory::~Thread_pool_factory() = default;

std::shared_ptr<Thread_pool_factory> Component_singleton::get_thread_pool_factory() {
  return std::make_shared<diag::platform::Pool_factory>();
}

}  // namespace drim::com::runtime
