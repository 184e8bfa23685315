#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

// Promise and future of a method call. Beside the standard shared result they
// share a small block with two callbacks: the cleanup, run once by whichever
// future is destroyed first, and the continuation, run once the promise is
// satisfied or broken. Callbacks are always moved out under the block's mutex
// and run after it is released. The layout is shared with the host runtime.
namespace vesk::com {

namespace future_detail {

struct State {
  std::mutex mutex;
  std::function<void()> cleanup;
  std::function<void()> continuation;
};

inline std::future_error future_error(std::future_errc code) { return std::future_error(code); }

}  // namespace future_detail

template <typename T>
class Future;

// Always created with std::make_shared and shared between the call and its
// response handler.
template <typename T>
class Promise {
 public:
  Promise() : state(std::make_shared<future_detail::State>()) {}
  Promise(const Promise&) = delete;
  Promise& operator=(const Promise&) = delete;
  Promise(Promise&&) noexcept = default;
  Promise& operator=(Promise&&) = delete;

  ~Promise() {
    if (state) {
      std::function<void()> continuation;
      {
        std::unique_lock<std::mutex> lock(state->mutex);
        if (state->continuation) {
          // Never satisfied (satisfying takes the continuation out): break it now.
          try {
            promise.set_exception(std::make_exception_ptr(
                future_detail::future_error(std::future_errc::broken_promise)));
          } catch (const std::future_error&) {
          }
          continuation = std::move(state->continuation);
          state->continuation = nullptr;
        }
      }
      if (continuation) {
        continuation();
      }
      state.reset();
    }
    // The std::promise member breaks a still-shared, unsatisfied result itself.
  }

  Future<T> get_future();

  template <typename... V>
  void set_value(V&&... value) {
    satisfy([&] { promise.set_value(std::forward<V>(value)...); });
  }

  void set_exception(std::exception_ptr error) {
    satisfy([&] { promise.set_exception(std::move(error)); });
  }

  const std::shared_ptr<future_detail::State>& shared_state() const noexcept { return state; }

 private:
  template <typename Store>
  void satisfy(Store&& store) {
    if (!state) {
      throw future_detail::future_error(std::future_errc::no_state);
    }
    std::function<void()> continuation;
    {
      std::lock_guard<std::mutex> lock(state->mutex);
      store();  // throws no_state or promise_already_satisfied
      continuation = std::move(state->continuation);
      state->continuation = nullptr;
    }
    if (continuation) {
      continuation();
    }
  }

  std::promise<T> promise;
  std::shared_ptr<future_detail::State> state;
};

// Move-only. Its destructor runs the shared cleanup (once per State).
template <typename T>
class Future {
 public:
  Future() = default;
  Future(std::future<T> result, std::shared_ptr<future_detail::State> shared)
      : future(std::move(result)), state(std::move(shared)) {}
  Future(const Future&) = delete;
  Future& operator=(const Future&) = delete;
  Future(Future&& other) noexcept = default;
  Future& operator=(Future&& other) noexcept {
    if (this != &other) {
      release();
      future = std::move(other.future);
      state = std::move(other.state);
    }
    return *this;
  }
  ~Future() { release(); }

  // Waits without limit; empties the result on every path.
  T get() {
    if (!future.valid()) {
      throw future_detail::future_error(std::future_errc::no_state);
    }
    return future.get();
  }

  bool is_ready() const {
    return state && future.valid() &&
           future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

  template <typename Rep, typename Period>
  std::future_status wait_for(const std::chrono::duration<Rep, Period>& timeout) const {
    if (!future.valid()) {
      throw future_detail::future_error(std::future_errc::no_state);
    }
    return future.wait_for(timeout);
  }

  const std::shared_ptr<future_detail::State>& shared_state() const noexcept { return state; }

 private:
  void release() noexcept {
    if (state) {
      std::function<void()> cleanup;
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->continuation = nullptr;
        cleanup = std::move(state->cleanup);
        state->cleanup = nullptr;
      }
      if (cleanup) {
        try {
          cleanup();
        } catch (...) {
          // A failing cleanup must not escape a destructor.
        }
        cleanup = nullptr;
      }
      state.reset();
    }
    future = std::future<T>();
  }

  std::future<T> future;
  std::shared_ptr<future_detail::State> state;
};

template <typename T>
Future<T> Promise<T>::get_future() {
  if (!state) {
    throw future_detail::future_error(std::future_errc::no_state);
  }
  return Future<T>(promise.get_future(), state);
}

}  // namespace vesk::com
