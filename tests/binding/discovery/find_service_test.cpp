/*
 * Tests how Proxy_impl<S>::start_find_service runs a service search. Each list the platform
 * reports is queued on the search's strand. When that task runs, the list is logged as a
 * Find_service_result record at info level and then handed to the handler. The fixture resets the
 * platform runtime and puts its pool in manual mode, so queued tasks run only when a test calls
 * run_pending_tasks; tests that switch to worker threads stop the strand before their objects go.
 * Further tests check per-service search numbering and its wraparound, a throwing finder, lists
 * arriving after the strand stopped, the handler guard's overrun warning, and the fatal end of a
 * throwing or empty handler.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "binding/discovery/discovery.hpp"
#include "binding/log/log_trace.hpp"
#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "services/d_0102/d_0102.hpp"
#include "services/d_117b/d_117b.hpp"
#include "services/d_1182/d_1182.hpp"
#include "services/d_1187/d_1187.hpp"
#include "services/d_b002/d_b002.hpp"
#include "tests/support/log_records.hpp"
#include "tests/support/watchdog.hpp"

// A service whose search counter a test sets. The counter is a function-local
// static of the binding, one object of the program for a service outside the
// unnamed namespace; the declaration below names it by its symbol. The explicit
// instantiation comes first, so that every compiler emits the counter under
// that symbol before it meets the declaration.
namespace discovery_test {
struct Wrapping_service {
  // The name differs from every other test service, so this type gets its own Proxy_impl
  // instantiation and so its own counter.
  static constexpr char interface_name[] = "test::discovery::Wrapping_service";
};
}  // namespace discovery_test

template class drim::com::cpp_binding::proxy::Proxy_impl<discovery_test::Wrapping_service>;

// NOLINTNEXTLINE(cppcoreguidelines-avoid-non-const-global-variables): the binding's own counter.
extern std::atomic<std::uint32_t> wrapping_service_search_counter __asm__(
    "_ZZN4drim3com11cpp_binding5proxy10Proxy_implIN14discovery_test16Wrapping_serviceEE24make_"
    "find_service_handleEOSt10shared_ptrIN4vesk3com7runtime14Service_finder19Subscription_"
    "handleEEOS7_INS0_6StrandEEE22find_service_handle_id");

namespace {

using ara::log::LogLevel;
using diag::platform::Log_sink;
using diag::platform::Pool_mode;
using diag::test::logged;
using nlohmann::json;
using vesk::com::runtime::Service_handle;

// Services of these tests only: each has its own search counter. The counters
// live as long as the process, so the numbers the tests expect are those of a
// process's first run of each test (not of a repeated run).
struct Probe_service {
  static constexpr char interface_name[] = "test::discovery::Probe_service";
};
// Two counted services, so the test can see that numbering one leaves the other's counter
// untouched.
struct First_counted_service {
  static constexpr char interface_name[] = "test::discovery::First_counted_service";
};
struct Second_counted_service {
  static constexpr char interface_name[] = "test::discovery::Second_counted_service";
};
// Used only by the test whose finder throws, so its counter is untouched when that test checks
// that the failed call took no number.
struct Failing_find_service {
  static constexpr char interface_name[] = "test::discovery::Failing_find_service";
};

template <typename S>
using Discovery = drim::com::cpp_binding::proxy::Proxy_impl<S>;

// Service id text of every handle_of handle, of every report_found call and of the service id in
// every expected record.
const std::string probe_name = Probe_service::interface_name;
// Instance the fixture's searches ask for; the records about the search name this instance, not
// those of the found handles.
const char* const searched = "instance-3";

vesk::com::runtime::Instance_id instance(const std::string& text) {
  return vesk::com::runtime::Instance_id{text};
}

// Builds a platform handle of the probe service with the given instance text, as the finder would
// hand it over.
Service_handle handle_of(const std::string& instance_text) {
  return diag::platform::make_service_handle(probe_name, instance_text);
}

// Expected JSON of one Service_handle inside a result record's vector; the found handle's own
// instance text goes in, not the searched one.
json handle_json(const std::string& instance_text) {
  return {{"1_id", "Service_handle"},
          {"2_service_id", {{"1_id", "Service_id"}, {"string", probe_name}}},
          {"3_instance_id", {{"1_id", "Instance_id"}, {"2_string", instance_text}}}};
}

// Expected incident header of a record about the search itself: the given id, the probe service
// and the searched instance.
json search_incident(const char* id) {
  return {{"1_id", id},
          {"2_service_id", {{"1_id", "Service_id"}, {"string", probe_name}}},
          {"3_instance_id", {{"1_id", "Instance_id"}, {"2_string", searched}}}};
}

// What the found-service handler received: the instance texts of each list.
class Found_lists {
 public:
  using Handler = Discovery<Probe_service>::Handler;

  // The lambda captures this, so a Found_lists must outlive every search that uses its handler.
  // The instance texts are copied before the lock is taken; the list and the handles are then
  // appended under it, and waiters are woken.
  Handler handler() {
    return [this](std::vector<Service_handle> handles) {
      std::vector<std::string> instances;
      instances.reserve(handles.size());
      for (const auto& found : handles) {
        instances.push_back(found.impl->get_instance_id().id);
      }
      std::lock_guard<std::mutex> lock(mutex_);
      lists_.push_back(std::move(instances));
      handles_.insert(handles_.end(), handles.begin(), handles.end());
      changed_.notify_all();
    };
  }

  // Blocks until at least count lists have arrived; the predicate also covers lists that came
  // before the wait began.
  void wait_for(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return lists_.size() >= count; });
  }

  // Returns a copy taken under the lock, so a test may read while a worker still runs the handler.
  std::vector<std::vector<std::string>> lists() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lists_;
  }

  std::vector<Service_handle> handles() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handles_;
  }

 private:
  // Guards lists_ and handles_, which the handler writes from strand tasks and the test reads.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<std::string>> lists_;
  // Every handle in arrival order, flattened: lists {a,b}, {} and {c} give a, b, c.
  std::vector<Service_handle> handles_;
};

// Strand tasks run only when the test runs them (manual pool), unless a test
// switches to workers. Every test runs its pending tasks before its search
// handles go, since a strand is destroyed only once nothing is pending.
class Find_service : public ::testing::Test {
 protected:
  // Each test starts from a fresh runtime in manual mode, with every level logged and no record
  // left from an earlier test.
  void SetUp() override {
    diag::platform::reset_runtime();
    diag::platform::set_pool_mode(Pool_mode::manual);
    diag::platform::set_log_threshold(LogLevel::kVerbose);
    Log_sink::clear();
  }
  // Removes any observer a test set, then resets the runtime and empties the sink for the next
  // test.
  void TearDown() override {
    Log_sink::set_observer(nullptr);
    diag::platform::reset_runtime();
    Log_sink::clear();
  }

  // Starts a search of Probe_service for the searched instance, logging through the COM logger,
  // whose handler feeds the given Found_lists.
  static drim::com::cpp_binding::Find_service_handle start(Found_lists& found) {
    return Discovery<Probe_service>::start_find_service(found.handler(), instance(searched),
                                                        ara::com::logger());
  }
};

TEST_F(Find_service, EveryFoundListIsLoggedThenHandedToTheHandlerInOrder) {
  Found_lists found;
  const auto search = start(found);
  const auto first = handle_of("a");
  const auto second = handle_of("b");

  // Each report is expected to reach the one search of this service, the empty list included.
  EXPECT_EQ(diag::platform::report_found(probe_name, {first, second}), 1u);
  EXPECT_EQ(diag::platform::report_found(probe_name, {}), 1u);
  EXPECT_EQ(diag::platform::report_found(probe_name, {handle_of("c")}), 1u);
  // Queued on the strand: nothing happens on the reporting thread.
  EXPECT_TRUE(found.lists().empty());
  EXPECT_TRUE(Log_sink::records().empty());

  // Running the queued tasks delivers all three lists in reporting order, the empty one as an
  // empty list.
  diag::platform::run_pending_tasks();
  const std::vector<std::vector<std::string>> expected_lists = {{"a", "b"}, {}, {"c"}};
  EXPECT_EQ(found.lists(), expected_lists);
  // The handler's handles share the host's objects.
  ASSERT_EQ(found.handles().size(), 3u);
  EXPECT_EQ(found.handles()[0].impl, first.impl);
  EXPECT_EQ(found.handles()[1].impl, second.impl);

  // One info record under context COM per list, its vector matching that list's handles.
  const auto records = logged();
  ASSERT_EQ(records.size(), 3u);
  const json vectors[] = {json::array({handle_json("a"), handle_json("b")}), json::array(),
                          json::array({handle_json("c")})};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].context, "COM");
    EXPECT_EQ(records[i].level, LogLevel::kInfo);
    const json expected = {{"1_incident", search_incident("Find_service_result")},
                           {"2_data", {{"1_vector", vectors[i]}}}};
    EXPECT_EQ(records[i].message, expected) << records[i].message.dump();
  }
  // The raw text of the second record shows the empty list written as an empty JSON array, not
  // left out.
  EXPECT_NE(Log_sink::records()[1].text.find(R"("2_data":{"1_vector":[]})"), std::string::npos);
}

TEST_F(Find_service, ListReportedWhileTheFinderIsStillSubscribingReachesTheHandler) {
  // Two workers, so the early list may run on another thread while start_find_service has not yet
  // returned.
  diag::platform::set_pool_mode(Pool_mode::workers, 2);
  Found_lists found;
  diag::test::with_watchdog([&] {
    // Queues a report for the next find call, so the list arrives while the finder is still
    // subscribing.
    diag::platform::report_during_next_find({handle_of("early")});
    const auto search = start(found);
    found.wait_for(1);
    // The strand is stopped and drained inside the lambda, before search and found go, so no
    // worker runs the handler on a destroyed Found_lists.
    search.strand->stop_and_wait();
  });
  EXPECT_EQ(found.lists(), (std::vector<std::vector<std::string>>{{"early"}}));
}

TEST_F(Find_service, SearchesOfOneServiceAreNumberedFromZero) {
  Found_lists found;
  const auto first = Discovery<First_counted_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  const auto second = Discovery<First_counted_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  const auto other = Discovery<Second_counted_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  // Counters are per service type: First_counted_service's searches get 0 and 1, while
  // Second_counted_service starts again at 0.
  EXPECT_EQ(first.id, 0u);
  EXPECT_EQ(second.id, 1u);
  EXPECT_EQ(other.id, 0u);
  EXPECT_NE(first.strand, second.strand);
  // Three subscriptions, one per search, since all three handles are still held.
  EXPECT_EQ(diag::platform::live_subscriptions(), 3u);
}

// The finder callback holds the search's strand and a copy of the handler: a
// token the handler holds goes with the throw only if no copy of the callback,
// and so no reference to the strand, is left in the library.
TEST_F(Find_service, FailingFinderLeavesNoSearchAndTakesNoNumber) {
  Found_lists found;
  // Makes the finder throw, after start_find_service has put the handler into the finder callback.
  diag::platform::set_find_throws(true);
  std::weak_ptr<int> handler_token;
  {
    const auto token = std::make_shared<int>(0);
    handler_token = token;
    EXPECT_THROW(Discovery<Failing_find_service>::start_find_service(
                     [token](std::vector<Service_handle>) {}, instance("1"), ara::com::logger()),
                 std::runtime_error);
  }
  // The token expired once its scope ended: the throw left no copy of the handler, and so no
  // strand reference, in the library.
  EXPECT_TRUE(handler_token.expired());
  EXPECT_EQ(diag::platform::live_subscriptions(), 0u);

  diag::platform::set_find_throws(false);
  const auto search = Discovery<Failing_find_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  // The first successful search of this service still gets 0, so the failed call took no number.
  EXPECT_EQ(search.id, 0u);
}

TEST_F(Find_service, SearchNumbersWrapFromTheLargestToZero) {
  // Sets the counter to the largest 32-bit value, so the next three searches get 4294967295, then
  // 0 after wrapping, then 1.
  wrapping_service_search_counter.store(4294967295u);
  Found_lists found;
  const auto last = Discovery<discovery_test::Wrapping_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  const auto wrapped = Discovery<discovery_test::Wrapping_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  const auto next = Discovery<discovery_test::Wrapping_service>::start_find_service(
      found.handler(), instance("1"), ara::com::logger());
  EXPECT_EQ(last.id, 4294967295u);
  EXPECT_EQ(wrapped.id, 0u);
  EXPECT_EQ(next.id, 1u);
}

TEST_F(Find_service, FinderGetsTheInterfaceNameWithoutItsTerminatingNul) {
  Found_lists found;
  const auto search = Discovery<zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus>::
      start_find_service(found.handler(), instance("inst"), ara::com::logger());
  const auto requests = diag::platform::find_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].service, "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus");
  // 63 is the length of the name itself; a size counting the NUL would be 64.
  EXPECT_EQ(requests[0].service.size(), 63u);
  EXPECT_EQ(requests[0].instance, "inst");
}

// The literal the start and stop records carry: the full interface name, with
// a size that counts its terminating NUL.
TEST(Service_id_literal, IsTheFullInterfaceNameWithItsTerminatingNulCounted) {
  namespace services = zel::services::diag;
  using vesk::com::runtime::make_service_id_literal;
  struct Case {
    const char* did;
    vesk::com::runtime::Service_id_literal literal;
    std::string name;
    std::uint64_t size;
  };
  // Each size is the name's length plus one: d_b002's name has 67 characters, so its literal size
  // is 68.
  const std::vector<Case> cases = {
      {"0x117B",
       make_service_id_literal(
           services::d_117b::
               DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding::
                   interface_name),
       "zel::services::diag::d_117b::"
       "DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding",
       101},
      {"0x1182",
       make_service_id_literal(
           services::d_1182::
               DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding::
                   interface_name),
       "zel::services::diag::d_1182::"
       "DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding",
       101},
      {"0x1187",
       make_service_id_literal(
           services::d_1187::DataIdentifier_RUVASomeipDataBusServiceErrorValueReceived::
               interface_name),
       "zel::services::diag::d_1187::DataIdentifier_RUVASomeipDataBusServiceErrorValueReceived",
       87},
      {"0xB002",
       make_service_id_literal(
           services::d_b002::DataIdentifier_SecTxFramesEthernetPort::interface_name),
       "zel::services::diag::d_b002::DataIdentifier_SecTxFramesEthernetPort", 68},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.did);
    EXPECT_EQ(c.literal.size, c.size);
    // Building a std::string stops at the first NUL, so the text is checked up to its terminator
    // and the size separately.
    EXPECT_EQ(std::string(c.literal.text), c.name);
  }
}

TEST_F(Find_service, ListAfterTheStrandStoppedIsDroppedAndTheCallbackStillAnswersTrue) {
  Found_lists found;
  const auto search = start(found);
  // While the search runs, the callback answers true and queues the list.
  EXPECT_EQ(diag::platform::report_found_answers(probe_name, {handle_of("before")}),
            std::vector<bool>{true});
  diag::platform::run_pending_tasks();
  // Drops the record of the first list, so the check below sees only what follows the stop.
  Log_sink::clear();

  search.strand->stop_and_wait();
  // After the stop the callback still answers true, but nothing is queued, handled or logged.
  EXPECT_EQ(diag::platform::report_found_answers(probe_name, {handle_of("after")}),
            std::vector<bool>{true});
  EXPECT_EQ(diag::platform::queued_pool_tasks(), 0u);
  EXPECT_EQ(diag::platform::run_pending_tasks(), 0u);
  EXPECT_EQ(found.lists(), (std::vector<std::vector<std::string>>{{"before"}}));
  EXPECT_TRUE(Log_sink::records().empty());
}

TEST_F(Find_service, OverrunningHandlerIsReportedAtWarningWithTheGuardsValue) {
  Found_lists found;
  const auto search = start(found);
  // Makes the guard see the handler overrun with a measured time of 1234, which the warning must
  // carry as 4_time.
  diag::platform::force_deadline_overrun(1234);
  diag::platform::report_found(probe_name, {handle_of("a")});
  diag::platform::run_pending_tasks();

  EXPECT_EQ(found.lists().size(), 1u);
  const auto records = logged();
  // The info result record comes first; the warning about the handler is the second record.
  ASSERT_EQ(records.size(), 2u);
  json expected_incident = search_incident("Find_service_handler_performance");
  expected_incident["4_time"] = 1234;
  EXPECT_EQ(records[1].message, (json{{"1_incident", expected_incident}}))
      << records[1].message.dump();
  EXPECT_EQ(records[1].level, LogLevel::kWarn);
  EXPECT_EQ(records[1].context, "COM");
  EXPECT_NE(Log_sink::records()[1].text.find(R"("4_time":1234)"), std::string::npos);
}

// A host handle whose instance text cannot be copied: memory ran out.
class Exhausted_handle final : public vesk::com::runtime::Service_handle_impl {
 public:
  // The base object gets a valid id and instance; only the override below fails.
  Exhausted_handle()
      : Service_handle_impl(vesk::com::runtime::Service_id{probe_name},
                            vesk::com::runtime::Instance_id{"exhausted"}) {}
  // Throws std::bad_alloc on every call, so any attempt to read this handle's instance text fails.
  vesk::com::runtime::Instance_id get_instance_id() const override { throw std::bad_alloc(); }
};

TEST_F(Find_service, ResultRecordThatCannotBeBuiltIsDroppedAndTheHandlerGetsEveryHandle) {
  std::vector<Service_handle> received;
  const auto search = Discovery<Probe_service>::start_find_service(
      [&](std::vector<Service_handle> handles) { received = std::move(handles); },
      instance(searched), ara::com::logger());
  // The middle handle keeps the result record from being built; all three handles must still reach
  // the handler, in order and as the same impl objects.
  const std::vector<Service_handle> reported = {
      handle_of("a"), Service_handle{std::make_shared<Exhausted_handle>()}, handle_of("c")};
  diag::platform::report_found(probe_name, reported);
  diag::platform::run_pending_tasks();

  ASSERT_EQ(received.size(), reported.size());
  for (std::size_t i = 0; i < reported.size(); ++i) {
    EXPECT_EQ(received[i].impl, reported[i].impl) << i;
  }
  // No record at all, not even for the two readable handles: the whole result record is dropped.
  EXPECT_TRUE(Log_sink::records().empty());
}

// The guard watches the handler alone: the result record is written before it
// starts, so a result record slower to write than the threshold is no overrun.
TEST_F(Find_service, TheGuardStartsAfterTheResultRecord) {
  // Sleeps 100 ms beyond the handler deadline while writing the result record; if the guard's
  // clock included that write, an overrun warning would be written as a second text.
  class Slow_result_target final : public drim::com::log::target::Dlt {
   public:
    Slow_result_target() : Dlt(diag::platform::port_platform_logger()) {}
    // Accepts every level, so no record is filtered out before trace_impl.
    bool is_log_enabled(LogLevel) const override { return true; }
    void trace_impl(const std::string& text, LogLevel) const override {
      if (text.find("Find_service_result") != std::string::npos) {
        std::this_thread::sleep_for(
            std::chrono::milliseconds(Discovery<Probe_service>::handler_deadline + 100));
      }
      std::lock_guard<std::mutex> lock(mutex_);
      written_.push_back(text);
    }
    std::vector<std::string> written() const {
      std::lock_guard<std::mutex> lock(mutex_);
      return written_;
    }

   private:
    // Mutable because trace_impl and written are const, yet both must lock and trace_impl must
    // append.
    mutable std::mutex mutex_;
    mutable std::vector<std::string> written_;
  };
  Slow_result_target target;
  drim::com::log::Generic_logger logger(&target);
  Found_lists found;
  const auto search =
      Discovery<Probe_service>::start_find_service(found.handler(), instance(searched), logger);
  diag::platform::report_found(probe_name, {handle_of("a")});
  diag::platform::run_pending_tasks();

  EXPECT_EQ(found.lists(), (std::vector<std::vector<std::string>>{{"a"}}));
  const auto written = target.written();
  // Only the result record was written: the slow write did not count against the handler.
  ASSERT_EQ(written.size(), 1u);
  EXPECT_NE(written[0].find("Find_service_result"), std::string::npos);
}

TEST_F(Find_service, ConcurrentReportsRunTheHandlerOneListAtATimeInReportingOrder) {
  diag::platform::set_pool_mode(Pool_mode::workers, 4);
  // Four reporting threads with 25 lists each: 100 lists over four workers.
  constexpr std::size_t reporters = 4;
  constexpr std::size_t lists_each = 25;

  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<std::size_t>> order(reporters);
  std::size_t handled = 0;

  diag::test::with_watchdog([&] {
    const auto search = Discovery<Probe_service>::start_find_service(
        [&](std::vector<Service_handle> handles) {
          // inside counts handlers running at once; any entrant that finds it nonzero flags an
          // overlap.
          if (inside.fetch_add(1) != 0) {
            overlapped = true;
          }
          // Each list's one instance text is reporter/sequence; for example 2/17 is reporter 2's
          // eighteenth list.
          const std::string text = handles.at(0).impl->get_instance_id().id;
          const std::size_t reporter = std::stoul(text.substr(0, text.find('/')));
          const std::size_t sequence = std::stoul(text.substr(text.find('/') + 1));
          // Yielding while inside widens the window in which an overlapping handler would show.
          std::this_thread::yield();
          inside.fetch_sub(1);
          std::lock_guard<std::mutex> lock(mutex);
          order[reporter].push_back(sequence);
          ++handled;
          changed.notify_all();
        },
        instance(searched), ara::com::logger());

    std::vector<std::thread> threads;
    for (std::size_t r = 0; r < reporters; ++r) {
      threads.emplace_back([r] {
        for (std::size_t i = 0; i < lists_each; ++i) {
          diag::platform::report_found(probe_name,
                                       {handle_of(std::to_string(r) + "/" + std::to_string(i))});
        }
      });
    }
    for (auto& thread : threads) {
      thread.join();
    }
    {
      std::unique_lock<std::mutex> lock(mutex);
      // Waits until all 100 lists have been handled before stopping the strand.
      changed.wait(lock, [&] { return handled == reporters * lists_each; });
    }
    search.strand->stop_and_wait();
  });

  EXPECT_FALSE(overlapped);
  // Each reporter's lists must arrive in the order it sent them; lists of different reporters may
  // interleave.
  for (const auto& sequences : order) {
    ASSERT_EQ(sequences.size(), lists_each);
    for (std::size_t i = 0; i < lists_each; ++i) {
      EXPECT_EQ(sequences[i], i);
    }
  }
  // One result record per list: 100 in all.
  EXPECT_EQ(logged().size(), reporters * lists_each);
}

// Writes every log message to stderr, where a death test can see it.
void echo_log_to_stderr() {
  // Prints each record as log, then context, level and text, one per line: the form the death
  // test's pattern matches.
  Log_sink::set_observer([](const diag::platform::Log_record& record) {
    std::fprintf(stderr, "log %s %s %s\n", record.context_id.c_str(),
                 diag::platform::level_name(record.level), record.text.c_str());
  });
}

class Find_service_DeathTest : public Find_service {
 protected:
  void SetUp() override {
    // With the threadsafe style the child re-runs the test binary up to the death statement,
    // instead of forking a process that may hold worker threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Find_service::SetUp();
  }
};

// A search without a handler fails as a throwing handler does.
TEST_F(Find_service_DeathTest, ThrowingOrEmptyHandlerLogsFatalThenEndsTheProcess) {
  struct Case {
    const char* name;
    Discovery<Probe_service>::Handler handler;
  };
  // Both cases must take the same path: the result record, then the fatal record, then the end of
  // the process.
  const std::vector<Case> cases = {
      {"throwing handler",
       [](std::vector<Service_handle>) { throw std::runtime_error("handler broke its promise"); }},
      {"empty handler", Discovery<Probe_service>::Handler()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The last print is reached only if the process survives the handler, and then the death test
    // fails.
    EXPECT_DEATH(
        {
          echo_log_to_stderr();
          const auto search = Discovery<Probe_service>::start_find_service(
              c.handler, instance(searched), ara::com::logger());
          diag::platform::report_found(probe_name, {handle_of("a")});
          diag::platform::run_pending_tasks();
          std::fprintf(stderr, "process still running\n");
        },
        "log COM info [^\n]*Find_service_result[^\n]*\n"
        "log COM fatal "
        "\\{\"1_incident\":\\{\"1_id\":\"Find_service_handler_exception\",\"2_service_id\":"
        "\\{\"1_id\":\"Service_id\",\"string\":\"test::discovery::Probe_service\"\\},"
        "\"3_instance_id\":"
        "\\{\"1_id\":\"Instance_id\",\"2_string\":\"instance-3\"\\}\\}\\}\n");
  }
}

TEST_F(Find_service_DeathTest, CalloutFailureWithoutOnExceptionThrowsBadFunctionCall) {
  const std::function<int(int)> doubled = [](int value) { return 2 * value; };
  // A callout that succeeds has its value returned: doubled of 21 gives 42.
  EXPECT_EQ(drim::com::apply_callout_with_on_exception(
                doubled, [] {}, 21),
            42);

  const std::function<void()> failing = [] { throw std::runtime_error("callout failed"); };
  // A throwing callout with an empty on_exception ends in std::bad_function_call, which
  // std::function throws when called empty.
  EXPECT_THROW(drim::com::apply_callout_with_on_exception(failing, std::function<void()>()),
               std::bad_function_call);

  // An empty callout with on_exception set: its message must appear on stderr before the process
  // ends.
  EXPECT_DEATH(drim::com::apply_callout_with_on_exception(
                   std::function<void()>(), [] { std::fprintf(stderr, "on_exception ran\n"); }),
               "on_exception ran");
}

}  // namespace
