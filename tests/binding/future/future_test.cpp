/*
 * Tests the Promise and Future pair: misuse raising std::future_error with the standard codes, a
 * refused second result, stored exceptions, and the cleanup and continuation callbacks kept in the
 * shared state. The helpers install_cleanup and install_continuation store those callbacks under
 * the state's mutex. Some tests later probe that same mutex with try_lock to show it was released.
 * Tests whose callbacks re-enter the promise run inside a watchdog, so a deadlock on that mutex
 * fails the test instead of hanging it.
 */
#include "host_interface/future.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "tests/support/watchdog.hpp"

namespace {

using vesk::com::Future;
using vesk::com::Promise;

// Runs the action and returns the code of the std::future_error it throws. If nothing is thrown,
// the test is marked failed and zero is returned, which is no std::future_errc enumerator, so the
// caller's comparison fails as well. Exceptions of any other type pass through uncaught.
std::future_errc code_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::future_error& error) {
    // Turning the integer back into the enum lets callers compare directly against
    // std::future_errc values with EXPECT_EQ.
    return static_cast<std::future_errc>(error.code().value());
  }
  ADD_FAILURE() << "no std::future_error thrown";
  return std::future_errc{};
}

void install_cleanup(const Promise<int>& promise, std::function<void()> cleanup) {
  // The callback is stored while the state's mutex is held, so the write is serialized with every
  // other holder of that mutex.
  std::lock_guard<std::mutex> lock(promise.shared_state()->mutex);
  promise.shared_state()->cleanup = std::move(cleanup);
}

void install_continuation(const Promise<int>& promise, std::function<void()> continuation) {
  std::lock_guard<std::mutex> lock(promise.shared_state()->mutex);
  promise.shared_state()->continuation = std::move(continuation);
}

// Each case performs exactly one misuse inside a lambda, and code_of maps the resulting error to
// its code; the case name is printed when a code differs.
TEST(Future, MisuseReportsTheStandardErrorCodes) {
  struct Case {
    const char* name;
    std::function<void()> action;
    std::future_errc expected;
  };
  const Case cases[] = {
      {"second get_future",
       [] {
         auto promise = std::make_shared<Promise<int>>();
         // The first future is kept alive, so only the second get_future call is expected to throw
         // future_already_retrieved.
         auto first = promise->get_future();
         promise->get_future();
       },
       std::future_errc::future_already_retrieved},
      {"second set_value",
       [] {
         auto promise = std::make_shared<Promise<int>>();
         // The future is held so the state still has a consumer when the second result arrives.
         auto future = promise->get_future();
         promise->set_value(1);
         promise->set_value(2);
       },
       std::future_errc::promise_already_satisfied},
      {"set_exception after set_value",
       [] {
         auto promise = std::make_shared<Promise<int>>();
         auto future = promise->get_future();
         promise->set_value(1);
         promise->set_exception(std::make_exception_ptr(std::runtime_error("late")));
       },
       std::future_errc::promise_already_satisfied},
      {"get on an empty future", [] { Future<int>().get(); }, std::future_errc::no_state},
      {"wait_for on an empty future", [] { Future<int>().wait_for(std::chrono::milliseconds(1)); },
       std::future_errc::no_state},
      {"set_value on a moved-from promise",
       [] {
         Promise<int> promise;
         // After the move, the source promise has no state, so set_value, set_exception and
         // get_future on it all report no_state.
         Promise<int> other(std::move(promise));
         // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is under test.
         promise.set_value(1);
       },
       std::future_errc::no_state},
      {"set_exception on a moved-from promise",
       [] {
         Promise<int> promise;
         Promise<int> other(std::move(promise));
         // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is under test.
         promise.set_exception(std::make_exception_ptr(std::runtime_error("late")));
       },
       std::future_errc::no_state},
      {"get_future on a moved-from promise",
       [] {
         Promise<void> promise;
         Promise<void> other(std::move(promise));
         // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is under test.
         promise.get_future();
       },
       std::future_errc::no_state},
      {"second get",
       [] {
         auto promise = std::make_shared<Promise<int>>();
         auto future = promise->get_future();
         promise->set_value(3);
         // The first get consumes the result; the second then finds the future without a state,
         // just like a default-constructed one.
         future.get();
         future.get();
       },
       std::future_errc::no_state},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(code_of(c.action), c.expected) << c.name;
  }
}

// A continuation found in the State when a second result is refused stays
// unrun, and the refusal leaves the State's mutex free.
TEST(Future, ALateResultKeepsTheFirstAndRunsNoContinuation) {
  struct Case {
    const char* name;
    std::function<void(Promise<int>&)> late;
  };
  const Case cases[] = {
      {"set_value", [](Promise<int>& promise) { promise.set_value(2); }},
      {"set_exception",
       [](Promise<int>& promise) {
         promise.set_exception(std::make_exception_ptr(std::runtime_error("late")));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto promise = std::make_shared<Promise<int>>();
    auto future = promise->get_future();
    promise->set_value(1);
    int continuations = 0;
    // The continuation is installed only after the first result is stored, so the counter can rise
    // only if the refused call runs it.
    install_continuation(*promise, [&continuations] { ++continuations; });

    EXPECT_EQ(code_of([&] { c.late(*promise); }), std::future_errc::promise_already_satisfied);

    EXPECT_EQ(continuations, 0);
    auto& mutex = promise->shared_state()->mutex;
    // If try_lock fails, ASSERT leaves before unlock, because unlocking a mutex this thread does
    // not own would be undefined.
    ASSERT_TRUE(mutex.try_lock());
    mutex.unlock();
    // The first value, 1, survives the refused late result.
    EXPECT_EQ(future.get(), 1);
  }
}

TEST(Future, StoredExceptionIsRethrownAsTheSameObject) {
  auto promise = std::make_shared<Promise<void>>();
  auto future = promise->get_future();
  auto error = std::make_exception_ptr(std::runtime_error("application error"));
  promise->set_exception(error);
  try {
    future.get();
    FAIL() << "no exception";
  } catch (const std::runtime_error& caught) {
    try {
      std::rethrow_exception(error);
    } catch (const std::runtime_error& original) {
      // Equal addresses show that get rethrew the object held by error itself.
      EXPECT_EQ(&caught, &original);
    }
  }
}

// Destroying the only future before any result runs the cleanup once. The set_value that follows
// runs neither the cleanup again nor the continuation.
TEST(Future, CleanupRunsOnceWhenDestroyedBeforeTheResult) {
  auto promise = std::make_shared<Promise<int>>();
  int runs = 0;
  int continuations = 0;
  {
    auto future = promise->get_future();
    install_cleanup(*promise, [&runs] { ++runs; });
    install_continuation(*promise, [&continuations] { ++continuations; });
  }
  EXPECT_EQ(runs, 1);
  promise->set_value(5);  // the result goes nowhere
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(continuations, 0);
}

// The cleanup waits until the future that took the result is destroyed. The moved-from future
// reports not ready, and destroying it does not add a run.
TEST(Future, CleanupRunsAfterGetAndNeverForAMovedFromFuture) {
  auto promise = std::make_shared<Promise<int>>();
  int runs = 0;
  {
    auto future = promise->get_future();
    install_cleanup(*promise, [&runs] { ++runs; });
    promise->set_value(7);
    Future<int> moved(std::move(future));
    // NOLINTNEXTLINE(bugprone-use-after-move): the moved-from state is under test.
    EXPECT_FALSE(future.is_ready());
    EXPECT_EQ(moved.get(), 7);
    // Once get has consumed the result, the future no longer reports ready.
    EXPECT_FALSE(moved.is_ready());
    EXPECT_EQ(runs, 0);
  }
  // Both futures were destroyed at the closing brace, yet runs is 1, because only the one holding
  // the state counted.
  EXPECT_EQ(runs, 1);
}

TEST(Future, ThrowingCleanupIsSwallowedAndNotRunAgainByAnotherFutureOfItsState) {
  auto promise = std::make_shared<Promise<int>>();
  int runs = 0;
  {
    // This builds a second Future over the same shared state from an empty std::future. Destroying
    // it at the end of the scope must not run the cleanup again.
    const Future<int> another(std::future<int>(), promise->shared_state());
    std::optional<Future<int>> future(promise->get_future());
    install_cleanup(*promise, [&runs] {
      ++runs;
      throw std::runtime_error("cleanup failed");
    });
    // reset destroys the future, and the exception thrown by the cleanup must not leave that
    // destructor.
    EXPECT_NO_THROW(future.reset());
    EXPECT_EQ(runs, 1);
  }
  EXPECT_EQ(runs, 1);
}

TEST(Future, CleanupMayTouchThePromiseAgainWithoutDeadlock) {
  diag::test::with_watchdog([] {
    auto promise = std::make_shared<Promise<int>>();
    {
      auto future = promise->get_future();
      // The lambda captures the shared_ptr by value, which keeps the promise alive while the
      // cleanup runs inside the future's destructor.
      install_cleanup(*promise, [promise] {
        // Takes the State's mutex again: it must have been released already.
        promise->set_value(1);
      });
    }
  });
}

TEST(Future, ContinuationRunsAfterTheResultIsStoredAndMayTouchThePromise) {
  diag::test::with_watchdog([] {
    auto promise = std::make_shared<Promise<int>>();
    auto future = promise->get_future();
    bool ready_in_continuation = false;
    {
      std::lock_guard<std::mutex> lock(promise->shared_state()->mutex);
      // Both captures are by reference. When called, the continuation records whether the result
      // is already visible and checks that a nested second set_value throws instead of
      // deadlocking.
      promise->shared_state()->continuation = [&] {
        ready_in_continuation = future.is_ready();
        EXPECT_THROW(promise->set_value(2), std::future_error);
      };
    }
    promise->set_value(1);
    EXPECT_TRUE(ready_in_continuation);
    EXPECT_EQ(future.get(), 1);
  });
}

TEST(Future, BrokenPromiseWakesAWaitingWaitFor) {
  diag::test::with_watchdog([] {
    auto promise = std::make_shared<Promise<int>>();
    auto future = promise->get_future();
    std::thread releaser([&promise] {
      // The delay usually lets the main thread enter wait_for before the promise dies, but the
      // loop is correct in either order.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      // Resetting the only shared_ptr destroys the promise without a result. The test expects this
      // to store broken_promise and wake the waiting future.
      promise.reset();
    });
    // The loop polls with 1 ms waits; if the state never turns ready, the watchdog ends the test.
    while (future.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    releaser.join();
    EXPECT_TRUE(future.is_ready());
    try {
      future.get();
      FAIL() << "no exception";
    } catch (const std::future_error& error) {
      EXPECT_EQ(error.code(), std::future_errc::broken_promise);
    }
  });
}

TEST(Future, IsReadyOnlyWithAResult) {
  auto promise = std::make_shared<Promise<void>>();
  auto future = promise->get_future();
  EXPECT_FALSE(future.is_ready());
  promise->set_value();
  EXPECT_TRUE(future.is_ready());
  // An empty future is simply not ready, whereas get and wait_for throw no_state for it.
  EXPECT_FALSE(Future<void>().is_ready());
}

}  // namespace
