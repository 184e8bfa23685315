/*
 * Tests Deadline_guard, which on destruction passes a duration in milliseconds to its callback
 * when its scope outlasted the threshold. It also tests the platform control
 * force_deadline_overrun, which makes guards report a fixed value until it is cleared or the
 * runtime is reset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "tests/support/runtime_test.hpp"

namespace {

namespace dp = diag::platform;
using drim::com::Deadline_guard;

class Deadline_guard_test : public diag::test::Runtime_test {
 protected:
  std::vector<std::uint64_t> reported;

  // The returned callback captures this and appends to reported, so each guard must end before the
  // fixture does.
  std::function<void(std::uint64_t)> record() {
    return [this](std::uint64_t value) { reported.push_back(value); };
  }
};

TEST_F(Deadline_guard_test, AForcedOverrunReportsTheForcedValueWhateverTheDuration) {
  // A 60000 ms threshold is far above the guard's real lifetime, so only the forced value can
  // explain a report.
  dp::force_deadline_overrun(1234);
  const std::uint64_t threshold = 60000;
  { Deadline_guard guard(threshold, record()); }
  EXPECT_EQ(reported, (std::vector<std::uint64_t>{1234}));

  dp::force_deadline_overrun(std::nullopt);
  { Deadline_guard guard(threshold, record()); }
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(Deadline_guard_test, AGuardWithinItsThresholdReportsNothing) {
  const std::uint64_t threshold = 60000;
  { Deadline_guard guard(threshold, record()); }
  EXPECT_TRUE(reported.empty());
}

TEST_F(Deadline_guard_test, AnOverrunReportsTheMeasuredMilliseconds) {
  const std::uint64_t threshold = 0;
  {
    Deadline_guard guard(threshold, record());
    // With a zero threshold the 3 ms sleep is an overrun. sleep_for waits at least that long, so
    // the reported value is at least 3.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_GE(reported[0], 3u);
}

TEST_F(Deadline_guard_test, AThrowingCallbackDoesNotLeaveTheDestructor) {
  dp::force_deadline_overrun(1);
  const std::uint64_t threshold = 500;
  // An exception leaving a destructor calls std::terminate, so this passes only if the guard
  // contains the callback's throw.
  EXPECT_NO_THROW({
    Deadline_guard guard(threshold, [](std::uint64_t) { throw std::runtime_error("log failed"); });
  });
}

TEST_F(Deadline_guard_test, ResetEndsAForcedOverrun) {
  dp::force_deadline_overrun(7);
  dp::reset_runtime();
  const std::uint64_t threshold = 60000;
  { Deadline_guard guard(threshold, record()); }
  EXPECT_TRUE(reported.empty());
}

}  // namespace
