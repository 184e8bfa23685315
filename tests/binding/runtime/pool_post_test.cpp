// The pool's post, compiled into the library: what it queues and how it counts
// the outstanding work the stand-in gives back.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/thread_pool.hpp"
#include "tests/support/runtime_test.hpp"

namespace {

namespace dp = diag::platform;
using diag::test::outstanding;

class Pool_post_test : public diag::test::Runtime_test {};

TEST_F(Pool_post_test, PostOnAStoppedPoolIsRefusedAndCountsNothing) {
  // With the pool stopped, post returns false, and neither the outstanding count nor the queue may
  // change.
  dp::stop_pool();
  const std::uint32_t before = outstanding();
  bool ran = false;
  auto token = std::make_shared<int>(0);
  EXPECT_FALSE(dp::pool().post(std::function<void()>([&ran, token] { ran = true; })));
  EXPECT_EQ(outstanding(), before);
  EXPECT_EQ(dp::queued_pool_tasks(), 0u);
  // A use count of 1 shows that the refused std::function, along with its captured copy of the
  // token, was destroyed rather than kept.
  EXPECT_EQ(token.use_count(), 1) << "the refused task is dropped";

  // Switching to manual mode afterwards confirms that nothing was queued that could still run.
  dp::set_pool_mode(dp::Pool_mode::manual);
  EXPECT_EQ(dp::run_pending_tasks(), 0u);
  EXPECT_FALSE(ran);
}

TEST_F(Pool_post_test, EachQueuedTaskHoldsOneUnitOfWorkUntilItHasRun) {
  // In manual mode tasks wait until run_pending_tasks, so each post is seen to add one unit;
  // running all three restores the count.
  dp::set_pool_mode(dp::Pool_mode::manual);
  const std::uint32_t before = outstanding();
  int ran = 0;
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(dp::pool().post([&ran] { ++ran; }));
    EXPECT_EQ(outstanding(), before + static_cast<std::uint32_t>(i) + 1);
  }
  EXPECT_EQ(dp::queued_pool_tasks(), 3u);
  EXPECT_EQ(dp::run_pending_tasks(), 3u);
  EXPECT_EQ(ran, 3);
  EXPECT_EQ(outstanding(), before);
}

}  // namespace
