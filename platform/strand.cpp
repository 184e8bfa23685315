#include "host_interface/strand.hpp"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace drim::com {

namespace {

// Runs one strand task with the strand's mutex released. A task that throws
// counts as finished like any other; the strand has nobody to report to. The
// task is destroyed here too, before the mutex is taken again, because its
// captures may run arbitrary code when they go.
void run_task(std::function<void()> task) noexcept {
  try {
    task();
  } catch (...) {
  }
  task = nullptr;
}

}  // namespace

// The strand's runner: one call per busy period, on a pool thread. It runs the
// queued tasks from the front until the queue is empty.
//
// Lifetime: a waiter (stop_and_wait, the destructor) that sees `pending` at 0
// may destroy the strand as soon as it holds the mutex again. So the last
// update of `pending` and `state` and the notification that follows are made
// with the mutex held, and the only thing done after that is unlocking it:
//  - the notification happens before the unlock, so the condition variable is
//    still alive when it is signalled (a waiter cannot return from its wait
//    before it has reacquired the mutex, which we still hold);
//  - the unlock itself is safe even if a waiter destroys the mutex right after
//    acquiring it: the standard requires mutexes to allow that, as long as the
//    unlocking thread does not touch the mutex after unlock returns;
//  - notifying after the unlock would not be safe: a waiter woken spuriously
//    could see pending at 0, return and destroy the strand before notify_all.
// Between tasks the strand is kept alive by the task not yet counted off
// `pending`.
void Strand::run() {
  std::unique_lock<std::mutex> lock(mutex);
  running_thread.store(std::this_thread::get_id(), std::memory_order_relaxed);
  while (!queue.empty()) {
    std::function<void()> task = std::move(queue.front());
    queue.pop_front();
    lock.unlock();
    run_task(std::move(task));
    lock.lock();
    --pending;
    if (queue.empty()) {
      break;
    }
    condition.notify_all();
  }
  running_thread.store(std::thread::id(), std::memory_order_relaxed);
  if (pending == 0 && state == state_draining) {
    state = state_stopped;
  }
  condition.notify_all();
  // `lock` unlocks the mutex as the function returns; nothing else is touched.
}

}  // namespace drim::com
