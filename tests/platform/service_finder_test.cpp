/*
 * Tests the runtime's service finder by driving it through the diagnostic platform controls. Each
 * test opens searches with find_service, delivers found lists with report_found,
 * report_during_next_find or report_found_from_thread, and then checks what each callback received
 * and how many searches dp::live_subscriptions still counts. Reports collects the instance texts
 * of every list under a mutex, so lists delivered from another thread can be read back. The finder
 * is fetched from the component singleton for each test object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "tests/support/runtime_test.hpp"
#include "tests/support/watchdog.hpp"

namespace {

namespace dp = diag::platform;
using diag::test::with_watchdog;
using vesk::com::runtime::Instance_id;
using vesk::com::runtime::Service_finder;
using vesk::com::runtime::Service_handle;

// What one search's callback was given: the instance texts of each list.
struct Reports {
  // Guards both vectors, because the test expects report_found_from_thread to run the callback on
  // a thread other than the test's.
  std::mutex mutex;
  std::vector<std::vector<std::string>> lists;
  std::vector<std::thread::id> threads;

  // The lambda captures this, so a Reports must outlive every search that uses its callback. Each
  // call appends one list and one thread id, and returns true.
  Service_finder::Callback callback() {
    return [this](std::vector<Service_handle> handles) {
      std::vector<std::string> instances;
      instances.reserve(handles.size());
      for (const auto& handle : handles) {
        instances.push_back(handle.impl->get_instance_id().id);
      }
      // The instance texts are built before the lock is taken, so the lock covers only the two
      // appends.
      std::lock_guard<std::mutex> lock(mutex);
      lists.push_back(std::move(instances));
      threads.push_back(std::this_thread::get_id());
      return true;
    };
  }

  // Returns a copy taken under the lock, so the caller can compare it while reports may still
  // arrive.
  std::vector<std::vector<std::string>> received() {
    std::lock_guard<std::mutex> lock(mutex);
    return lists;
  }
};

class Service_finder_test : public diag::test::Runtime_test {
 protected:
  // Fetched anew for each test object; the first test asserts it is not null before using it.
  std::shared_ptr<Service_finder> finder =
      drim::com::runtime::Component_singleton::get_service_finder();
};

TEST_F(Service_finder_test, FindServiceRecordsTheRequestAndTheSearchLivesWhileItsHandleIsHeld) {
  ASSERT_NE(finder, nullptr);
  Reports reports;
  // The returned shared handle keeps the search alive, and the test expects exactly one recorded
  // request with the service and instance text as given.
  auto subscription = finder->find_service(reports.callback(), "svc::A", Instance_id{"1"});
  ASSERT_NE(subscription, nullptr);
  const auto requests = dp::find_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].service, "svc::A");
  EXPECT_EQ(requests[0].instance, "1");
  EXPECT_EQ(dp::live_subscriptions(), 1u);

  // Dropping the only holder of the handle is expected to end the search at once, bringing the
  // live count to zero.
  subscription.reset();
  EXPECT_EQ(dp::live_subscriptions(), 0u);
}

TEST_F(Service_finder_test, AReportScriptedForTheNextFindReachesTheCallbackBeforeFindReturns) {
  dp::report_during_next_find({dp::make_service_handle("svc::A", "7")});
  std::shared_ptr<Service_finder::Subscription_handle> subscription;
  bool called_before_return = false;
  subscription = finder->find_service(
      [&](std::vector<Service_handle> handles) {
        // A still-null subscription shows the callback ran inside find_service, before its result
        // was assigned.
        called_before_return = subscription == nullptr && handles.size() == 1 &&
                               handles[0].impl->get_instance_id().id == "7";
        return true;
      },
      "svc::A", Instance_id{"7"});
  EXPECT_TRUE(called_before_return);

  // The script is used up by that one search.
  Reports later;
  // The same service and instance again: no list arrives, because the scripted report was used by
  // the previous search.
  auto second = finder->find_service(later.callback(), "svc::A", Instance_id{"7"});
  EXPECT_TRUE(later.received().empty());
}

TEST_F(Service_finder_test, AReportReachesEveryLiveSearchOfItsServiceAndNoOther) {
  Reports first;
  Reports second;
  Reports other;
  auto a1 = finder->find_service(first.callback(), "svc::A", Instance_id{"1"});
  auto a2 = finder->find_service(second.callback(), "svc::A", Instance_id{"1"});
  auto b = finder->find_service(other.callback(), "svc::B", Instance_id{"1"});

  // The return value counts the callbacks reached: both svc::A searches, but not the svc::B one.
  EXPECT_EQ(dp::report_found("svc::A", {dp::make_service_handle("svc::A", "1"),
                                        dp::make_service_handle("svc::A", "2")}),
            2u);
  // One list holding both instance texts in the order they were reported.
  const std::vector<std::vector<std::string>> expected{{"1", "2"}};
  EXPECT_EQ(first.received(), expected);
  EXPECT_EQ(second.received(), expected);
  EXPECT_TRUE(other.received().empty());

  // An empty list is a report like any other.
  EXPECT_EQ(dp::report_found("svc::B", {}), 1u);
  // The svc::B callback got exactly one list, and that list is empty.
  EXPECT_EQ(other.received(), (std::vector<std::vector<std::string>>{{}}));
}

// The callback holds the library's strand; the finder must let go of it when
// the search is released.
TEST_F(Service_finder_test, AReleasedSearchGetsNoMoreReportsAndItsCallbackIsReleased) {
  Reports reports;
  // Its use_count is the probe: while the finder keeps the wrapping callback alive, the count is
  // 2.
  auto held_by_callback = std::make_shared<int>(0);
  auto callback = reports.callback();
  auto subscription = finder->find_service(
      [callback, held_by_callback](std::vector<Service_handle> handles) {
        return callback(std::move(handles));
      },
      "svc::A", Instance_id{"1"});
  EXPECT_EQ(dp::report_found("svc::A", {}), 1u);

  subscription.reset();
  // Back to 1 means the finder destroyed its copy of the callback when the handle was released.
  EXPECT_EQ(held_by_callback.use_count(), 1);
  // No search remains, so the callback still holds only the report from before the release.
  EXPECT_EQ(dp::report_found("svc::A", {}), 0u);
  EXPECT_EQ(reports.received().size(), 1u);
}

TEST_F(Service_finder_test, FindServiceThrowsWhileScriptedAndLeavesNoSearch) {
  // While set, find_service throws and must not leave a half-registered search behind.
  dp::set_find_throws(true);
  Reports reports;
  EXPECT_THROW(finder->find_service(reports.callback(), "svc::A", Instance_id{"1"}),
               std::runtime_error);
  EXPECT_EQ(dp::live_subscriptions(), 0u);

  // Once the flag is cleared, the same Reports can open a working search.
  dp::set_find_throws(false);
  auto subscription = finder->find_service(reports.callback(), "svc::A", Instance_id{"1"});
  EXPECT_NE(subscription, nullptr);
}

TEST_F(Service_finder_test, AReportFromAThreadCallsTheCallbackOnThatThread) {
  Reports reports;
  auto subscription = finder->find_service(reports.callback(), "svc::A", Instance_id{"1"});
  EXPECT_EQ(dp::report_found_from_thread("svc::A", {dp::make_service_handle("svc::A", "1")}), 1u);
  // Locks the mutex directly because received() does not return the thread ids; the test expects
  // the entry to exist once report_found_from_thread returns.
  std::lock_guard<std::mutex> lock(reports.mutex);
  ASSERT_EQ(reports.threads.size(), 1u);
  EXPECT_NE(reports.threads[0], std::this_thread::get_id());
}

// Callbacks run without the finder's lock: one that searches again and
// releases its own search does not deadlock.
TEST_F(Service_finder_test, ACallbackMayCallTheFinderAndReleaseItsOwnSearch) {
  std::shared_ptr<Service_finder::Subscription_handle> own;
  std::shared_ptr<Service_finder::Subscription_handle> nested;
  std::size_t live_inside = 0;
  // The callback captures own and nested by reference; resetting own inside it drops the last
  // handle to the very search being reported.
  own = finder->find_service(
      [&](std::vector<Service_handle>) {
        Reports unused;
        nested = finder->find_service(unused.callback(), "svc::B", Instance_id{"1"});
        // Counted while own is still held: the outer search plus the nested one gives 2.
        live_inside = dp::live_subscriptions();
        own.reset();
        return true;
      },
      "svc::A", Instance_id{"1"});
  // The watchdog turns a deadlock in report_found into a test failure instead of a hang.
  with_watchdog("re-entrant callback", [&] { EXPECT_EQ(dp::report_found("svc::A", {}), 1u); });
  EXPECT_EQ(live_inside, 2u);
  // Only the nested search survives the callback.
  EXPECT_EQ(dp::live_subscriptions(), 1u);
}

TEST_F(Service_finder_test, ResetClearsTheRecordsAndScriptsButKeepsLiveSearches) {
  Reports reports;
  auto subscription = finder->find_service(reports.callback(), "svc::A", Instance_id{"1"});
  dp::report_during_next_find({});
  dp::set_find_throws(true);
  // Resetting the runtime with a search open, an empty report scripted and throwing switched on.
  dp::reset_runtime();

  EXPECT_TRUE(dp::find_requests().empty());
  EXPECT_EQ(dp::live_subscriptions(), 1u);
  // The search opened before the reset still receives reports.
  EXPECT_EQ(dp::report_found("svc::A", {}), 1u);
  Reports fresh;
  auto second = finder->find_service(fresh.callback(), "svc::A", Instance_id{"1"});
  EXPECT_TRUE(fresh.received().empty()) << "the scripted report was cleared";
}

}  // namespace
