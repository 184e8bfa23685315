#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/end_to_end/loaded_extension.hpp"
#include "tests/support/watchdog.hpp"

namespace e2e {
namespace {

using Record = ext::Record;
using diag::test::with_watchdog;
using namespace std::chrono_literals;

class Find_service_through_plugin : public Loaded_extension_test {
 protected:
  // The search ids of the incident's records, in order; given a service (its
  // full name), only of the records that name it.
  static std::vector<std::string> search_ids(const std::string& incident,
                                             const std::string& service = {}) {
    std::vector<std::string> ids;
    for (const auto& record : logged_with_id(incident)) {
      if (service.empty() ||
          record.text.find(R"("2_char const*":")" + service + R"(")") != std::string::npos) {
        ids.push_back(search_id_of(record));
      }
    }
    return ids;
  }
  static std::string next_id(const std::string& id) { return std::to_string(std::stoul(id) + 1); }
};

// The full names of 100, 86 and 67 characters reach the finder whole and
// without their terminating NUL, and the start record writes them whole. The
// ids are those of the process's first searches of these services: no other
// test of this program searches them.
TEST_F(Find_service_through_plugin, StartSearchesForAndLogsTheWholeNameOfItsService) {
  struct Case {
    std::uint16_t did;
    std::string name;
    std::size_t characters;
  };
  const std::vector<Case> cases = {
      {0x117B,
       "zel::services::diag::d_117b::"
       "DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding",
       100},
      {0x1182,
       "zel::services::diag::d_1182::"
       "DataIdentifier_PnCNaloHttpDataBusServiceServiceInccorectMissingEncoding",
       100},
      {0x1187,
       "zel::services::diag::d_1187::DataIdentifier_RUVASomeipDataBusServiceErrorValueReceived",
       86},
      {0xB002, "zel::services::diag::d_b002::DataIdentifier_SecTxFramesEthernetPort", 67},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    auto extension = construct_did(c.did);
    ASSERT_TRUE(extension);
    extension->start_find_service("5");
    extension->start_find_service("5");

    const auto requests = platform::find_requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].service, c.name);
    EXPECT_EQ(requests[0].service.size(), c.characters);
    EXPECT_EQ(requests[0].instance, "5");
    const auto started = logged_with_id("Find_service_start");
    ASSERT_EQ(started.size(), 2u);
    for (std::size_t i = 0; i < started.size(); ++i) {
      EXPECT_EQ(started[i].text, R"({"1_incident":{"1_id":"Find_service_start","2_service_id":)"
                                 R"({"1_id":"Service_id","2_char const*":")" +
                                     c.name + R"("},"3_instance_id":)" + instance_json("5") +
                                     R"(},"2_data":{"1_string":")" + std::to_string(i) + R"("}})");
      EXPECT_EQ(started[i].level, ara::log::LogLevel::kInfo);
    }
  }
}

// Each service counts its searches whichever of its extension objects starts
// them; another service counts apart. The ids are those of the process's first
// searches of these services: no other test of this program searches them.
TEST_F(Find_service_through_plugin, SearchesOfOneIdentifierAreNumberedAcrossItsExtensionObjects) {
  const std::string zaz =
      "zel::services::diag::d_1183::DataIdentifier_ZAZSomeipDataBusServiceNotAvailable";
  const std::string emmc = "zel::services::diag::d_17f2::DataIdentifier_EMMCBudgetExceedance";
  auto first_zaz = construct_did(0x1183);
  auto second_zaz = construct_did(0x1183);
  auto first_emmc = construct_did(0x17F2);
  auto second_emmc = construct_did(0x17F2);
  ASSERT_TRUE(first_zaz && second_zaz && first_emmc && second_emmc);

  first_zaz->start_find_service("1");
  first_emmc->start_find_service("1");
  second_zaz->start_find_service("1");
  second_emmc->start_find_service("1");
  first_zaz->start_find_service("2");
  EXPECT_EQ(search_ids("Find_service_start", zaz), (std::vector<std::string>{"0", "1", "2"}));
  EXPECT_EQ(search_ids("Find_service_start", emmc), (std::vector<std::string>{"0", "1"}));
}

TEST_F(Find_service_through_plugin, StartAsksTheFinderForTheInterfaceNameAndTheInstance) {
  auto extension = construct_did();
  EXPECT_EQ(platform::live_subscriptions(), 0u);
  extension->start_find_service("inst-7");
  const auto requests = platform::find_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].service, service_name);
  EXPECT_EQ(requests[0].instance, "inst-7");
  EXPECT_EQ(platform::live_subscriptions(), 1u);
  extension.reset();
  EXPECT_EQ(platform::live_subscriptions(), 0u);
}

TEST_F(Find_service_through_plugin, AListOfTwoHandlesBuildsOneProxyFromTheFirst) {
  auto extension = construct_did();
  extension->start_find_service("1");
  found({handle("A"), handle("B")});
  EXPECT_EQ(platform::live_ports(), 1u);
  const auto built = logged_with_id("Service_proxy_constructed");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_NE(built[0].text.find(port_identity("A")), std::string::npos) << built[0].text;

  Record response;
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].instance, "A");
}

TEST_F(Find_service_through_plugin, EachListReplacesTheProxyAndAnEmptyListLeavesNone) {
  auto extension = construct_did();
  extension->start_find_service("1");
  found({handle("A")});
  found({handle("B")});
  EXPECT_EQ(platform::live_ports(), 1u);
  Record response;
  ASSERT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "B");

  platform::Log_sink::clear();
  found({});
  EXPECT_EQ(platform::live_ports(), 0u);
  const auto results = logged_with_id("Find_service_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].text.find(R"("2_data":{"1_vector":[]})"), std::string::npos)
      << results[0].text;
  EXPECT_TRUE(logged_with_id("Service_proxy_constructed").empty());

  const auto calls_before = platform::received_calls().size();
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  EXPECT_EQ(platform::received_calls().size(), calls_before);
}

TEST_F(Find_service_through_plugin, APortTheHostCannotBuildLeavesNoProxyUntilTheNextList) {
  auto extension = construct_did();
  extension->start_find_service("1");
  found({handle("A")});
  platform::set_port_construction_throws(true);
  found({handle("B")});
  EXPECT_EQ(platform::live_ports(), 0u);
  Record response;
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  EXPECT_TRUE(platform::received_calls().empty());

  platform::set_port_construction_throws(false);
  found({handle("C")});
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "C");
}

TEST_F(Find_service_through_plugin, StopLogsOnlyWithASearchAndEveryTime) {
  auto extension = construct_did();
  extension->stop_find_service();
  EXPECT_TRUE(platform::Log_sink::records().empty());

  extension->start_find_service("1");
  const auto started = search_ids("Find_service_start");
  ASSERT_EQ(started.size(), 1u);
  extension->stop_find_service();
  extension->stop_find_service();
  EXPECT_EQ(search_ids("Find_service_stop"), (std::vector<std::string>{started[0], started[0]}));
  const auto stops = logged_with_id("Find_service_stop");
  EXPECT_EQ(stops[0].level, ara::log::LogLevel::kInfo);
  EXPECT_EQ(stops[0].context, "COM");
}

TEST_F(Find_service_through_plugin, AfterStopFoundListsAreDroppedAndTheLastProxyStaysUsable) {
  auto extension = found_extension();
  extension->stop_find_service();
  platform::Log_sink::clear();

  // The subscription is kept, so the host still calls the callback; nothing is queued.
  EXPECT_EQ(platform::report_found(service_name, {handle("B")}), 1u);
  EXPECT_EQ(platform::report_found(service_name, {}), 1u);
  EXPECT_EQ(platform::queued_pool_tasks(), 0u);
  EXPECT_EQ(platform::run_pending_tasks(), 0u);
  EXPECT_TRUE(platform::Log_sink::records().empty());

  Record response;
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "1");
}

TEST_F(Find_service_through_plugin, ASecondStartLogsTheNextIdAndOnlyTheNewSearchStays) {
  auto extension = construct_did();
  extension->start_find_service("first");
  extension->start_find_service("second");
  const auto started = search_ids("Find_service_start");
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[1], next_id(started[0]));
  const auto start_records = logged_with_id("Find_service_start");
  EXPECT_NE(start_records[1].text.find(instance_json("second")), std::string::npos);

  // The first search's subscription is gone; a report reaches the second only.
  EXPECT_EQ(platform::live_subscriptions(), 1u);
  EXPECT_EQ(found({handle("A")}), 1u);
  const auto results = logged_with_id("Find_service_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_NE(results[0].text.find(instance_json("second") + "},"), std::string::npos)
      << results[0].text;

  extension->stop_find_service();
  EXPECT_EQ(search_ids("Find_service_stop"), (std::vector<std::string>{started[1]}));
}

// A start after a stop begins a new search on a strand of its own; the stopped
// search's handle is still held when the new one is recorded, and the proxy
// it built serves until the new search's first found list replaces it.
TEST_F(Find_service_through_plugin, AStartAfterStopKeepsTheOldProxyUntilTheNewSearchsFirstList) {
  auto extension = found_extension();
  extension->stop_find_service();
  const auto first = search_ids("Find_service_start");
  ASSERT_EQ(first.size(), 1u);

  std::size_t subscriptions_when_started = 0;
  platform::Log_sink::set_observer([&](const platform::Log_record& record) {
    if (record.text.find("Find_service_start") != std::string::npos) {
      subscriptions_when_started = platform::live_subscriptions();
    }
  });
  extension->start_find_service("2");
  platform::Log_sink::set_observer(nullptr);
  EXPECT_EQ(subscriptions_when_started, 2u);
  EXPECT_EQ(platform::live_subscriptions(), 1u);
  EXPECT_EQ(search_ids("Find_service_start"),
            (std::vector<std::string>{first[0], next_id(first[0])}));
  EXPECT_EQ(platform::find_requests().back().instance, "2");

  Record response;
  EXPECT_EQ(platform::live_ports(), 1u);
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "1");

  // The new strand runs: its first list, an empty one, deletes the old proxy.
  EXPECT_EQ(found({}), 1u);
  EXPECT_EQ(platform::live_ports(), 0u);
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  found({handle("B")});
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "B");
}

TEST_F(Find_service_through_plugin, ASearchTheHostRefusesKeepsThePreviousSearchAndProxy) {
  auto extension = construct_did();
  platform::set_find_throws(true);
  extension->start_find_service("1");
  EXPECT_TRUE(platform::Log_sink::records().empty());
  extension->stop_find_service();
  EXPECT_TRUE(platform::Log_sink::records().empty());  // still no search to stop
  platform::set_find_throws(false);

  extension->start_find_service("1");
  found({handle("A")});
  const auto started = search_ids("Find_service_start");
  ASSERT_EQ(started.size(), 1u);
  platform::set_find_throws(true);
  extension->start_find_service("2");
  EXPECT_EQ(search_ids("Find_service_start").size(), 1u);
  EXPECT_EQ(platform::live_subscriptions(), 1u);
  Record response;
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  // The search that goes on still hands its lists over.
  found({handle("B")});
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "B");
  extension->stop_find_service();
  EXPECT_EQ(search_ids("Find_service_stop"), (std::vector<std::string>{started[0]}));
}

TEST_F(Find_service_through_plugin, AListReportedWhileTheHostStartsTheSearchIsHandled) {
  auto extension = construct_did();
  platform::report_during_next_find({handle("early")});
  extension->start_find_service("1");
  EXPECT_EQ(platform::run_pending_tasks(), 1u);
  Record response;
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "early");
}

// The handler of the first list is held at its end on a pool thread while the
// host calls the operation on another thread.
TEST_F(Find_service_through_plugin, StopWaitsForTheHandlerThatIsRunning) {
  with_watchdog([] {
    Held_first_handler held;

    Call_in_thread stop([&] { held.extension->stop_find_service(); });
    EXPECT_FALSE(stop.done_within(50ms));
    held.gate.open();
    stop.join();
    held.pool_thread.join();
    EXPECT_EQ(platform::live_ports(), 1u);
  });
}

// The strand task of the first list calls stop while it is still running: on
// the strand's own thread the stop must not wait for that very task.
TEST_F(Find_service_through_plugin, StopOnTheHandlersOwnThreadReturnsWithoutWaiting) {
  with_watchdog([] {
    auto extension = construct_did();
    extension->start_find_service("1");
    // The guard reports every handler from its task; only that report is
    // written, so the stop inside it writes nothing while the sink is busy.
    platform::set_log_threshold(ara::log::LogLevel::kWarn);
    platform::force_deadline_overrun(600);
    int stops = 0;
    platform::Log_sink::set_observer([&](const platform::Log_record& record) {
      if (record.text.find("Find_service_handler_performance") != std::string::npos) {
        extension->stop_find_service();
        ++stops;
      }
    });
    EXPECT_EQ(found({handle("A")}), 1u);
    EXPECT_EQ(found({handle("B")}), 1u);  // dropped: the stop took effect
    platform::Log_sink::set_observer(nullptr);
    platform::force_deadline_overrun(std::nullopt);
    EXPECT_EQ(stops, 1);

    Record response;
    EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
    EXPECT_EQ(platform::received_calls().back().instance, "A");
  });
}

// The fault this guards against: the previous handle released before its
// strand has finished the handler, which then runs with its search gone.
TEST_F(Find_service_through_plugin, ASecondStartReleasesTheFirstSearchOnlyAfterItsHandlerHasRun) {
  with_watchdog([] {
    Held_first_handler held;

    Call_in_thread restart([&] { held.extension->start_find_service("2"); });
    EXPECT_FALSE(restart.done_within(50ms));
    EXPECT_EQ(platform::live_subscriptions(), 2u);  // the first search is still held
    held.gate.open();
    restart.join();
    held.pool_thread.join();
    EXPECT_EQ(platform::live_subscriptions(), 1u);
    EXPECT_EQ(platform::report_found(service_name, {handle("B")}), 1u);
    EXPECT_EQ(platform::run_pending_tasks(), 1u);
    EXPECT_EQ(held.gate.handled(), 2u);
  });
}

// The first search's handler of {A} is held on one pool thread with its list
// {old} queued behind it when the second search starts; the second search's
// list {new}, reported while the host starts it, is handled on another pool
// thread first. The first search's list, handled last while its strand drains,
// must not replace the second search's proxy.
TEST_F(Find_service_through_plugin, AListOfThePreviousSearchHandledLastLeavesTheCurrentProxy) {
  with_watchdog([] {
    Held_first_handler held;
    EXPECT_EQ(platform::report_found(service_name, {handle("old")}), 1u);
    // Only the held handler reports; the sink stays free for the other threads.
    platform::force_deadline_overrun(std::nullopt);
    platform::report_during_next_find({handle("new")});

    Call_in_thread restart([&] { held.extension->start_find_service("2"); });
    EXPECT_FALSE(restart.done_within(50ms));
    EXPECT_EQ(platform::run_pending_tasks(), 1u);  // the second search's handler
    held.gate.open();
    restart.join();
    held.pool_thread.join();

    EXPECT_EQ(platform::live_ports(), 1u);
    Record response;
    EXPECT_EQ(held.extension->read({}, response), Code::kPositiveResponse);
    EXPECT_EQ(platform::received_calls().back().instance, "new");
  });
}

}  // namespace
}  // namespace e2e
