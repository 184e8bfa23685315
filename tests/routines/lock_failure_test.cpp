#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "foundation/service_declaration.hpp"
#include "services/r_0300/r_0300.hpp"
#include "tests/routines/routine_fixture.hpp"

// A lock that fails: the extension's operations take their locks inside their
// catch-all, so even then nothing but a response code leaves them.
namespace {

using Lock = int (*)(pthread_mutex_t*);

// Set by a test: the next lock taken on this thread fails with EINVAL.
thread_local bool fail_next_lock = false;
std::atomic<Lock> next_lock{nullptr};

}  // namespace

// Every lock of this program passes through here; all but the one a test asks
// to fail go on to the C library.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
  if (fail_next_lock) {
    fail_next_lock = false;
    return EINVAL;
  }
  Lock next = next_lock.load(std::memory_order_relaxed);
  if (next == nullptr) {
    next = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    next_lock.store(next, std::memory_order_relaxed);
  }
  return next(mutex);
}

namespace {

using namespace routine_test;
namespace r_0300 = zel::services::diag::r_0300;
using Statistics = r_0300::RoutineService_HvlmResetChargingStatistics;
using Lock_failure =
    Routine_fixture<Statistics, r_0300::RoutineService_HvlmResetChargingStatistics_extension>;

TEST_F(Lock_failure, CancelWhoseLockFailsStillAbandonsTheWaitAndThrowsNothing) {
  bool handed_on = false;
  fail_next_lock = true;
  EXPECT_NO_THROW(handed_on = extension->cancel({}));
  EXPECT_FALSE(fail_next_lock);
  EXPECT_TRUE(handed_on);
  EXPECT_TRUE(received_method_ids().empty());
  // The next cancel locks and sends Cancel as usual.
  EXPECT_TRUE(extension->cancel({}));
  EXPECT_EQ(received_method_ids(), std::vector<int>{0});
}

TEST_F(Lock_failure, StartWhoseLockFailsIsAGeneralRejectWithNothingSent) {
  Code code = Code::kPositiveResponse;
  fail_next_lock = true;
  EXPECT_NO_THROW(code = run(Operation::start, {0x0A, 0x0B, 0x0C}));
  EXPECT_FALSE(fail_next_lock);
  EXPECT_EQ(code, Code::kGeneralReject);
  EXPECT_EQ(response, (Bytes{0xEE, 0xFF}));
  EXPECT_TRUE(received_method_ids().empty());
}

}  // namespace
