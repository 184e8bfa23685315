/*
 * Tests how the port's Dlt target and other log targets turn incidents into records. Empty text is
 * dropped, and unnamed levels are written at debug. Each incident is checked against the threshold
 * once, before anything is built. A message that cannot be built is dropped without reaching the
 * caller. Log_sink::records() shows what the Dlt target wrote, and Recording_target keeps the
 * levels it was asked about and the texts it was handed. Probe_result counts its visits, so a test
 * can tell whether a message was built at all.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "binding/log/incidents.hpp"
#include "binding/log/json.hpp"
#include "binding/log/log_trace.hpp"
#include "diag_platform/logger_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "log_fixture.hpp"
#include "tests/support/log_records.hpp"
#include "tests/support/recording_target.hpp"
#include "tests/support/watchdog.hpp"

namespace {

using diag::test::Recording_target;

using namespace drim::com::cpp_binding::log::incidents;
using ara::com::log::incidents::Find_service_start;
using ara::com::log::incidents::Find_service_stop;
using ara::log::LogLevel;
using diag::platform::Log_sink;
using diag::platform::Logger_control;
using log_test::port_info;
using Meta = std::map<std::string, std::string>;

// Returns the Dlt target that port incidents go to; the tests below expect its records to carry
// the context id PORT.
const drim::com::log::target::Dlt& port_target() { return *diag::platform::port_logger().target; }

// A method result whose visit counts how often it is asked to write itself and
// then fails the way the test chooses.
enum class Failure { none, standard, allocation, foreign };

// Shaped like a generated method result: visit hands member_1 to the visitor, so a written message
// shows it as {"1_uint8":1} inside 2_data.
struct Probe_result {
  std::uint8_t member_1{1};
  Failure failure{Failure::none};
  // A pointer rather than a plain int, so that visit, a const method, can still count, and every
  // copy of the probe counts into the one place the test reads.
  std::shared_ptr<int> visits = std::make_shared<int>(0);

  template <typename Visitor>
  void visit(Visitor& visitor) const {
    // Counted before any throw, so visits of 1 with no record shows that the build was tried and
    // then dropped.
    ++*visits;
    switch (failure) {
      case Failure::standard:
        throw std::runtime_error("result cannot be written");
      case Failure::allocation:
        throw std::bad_alloc();
      case Failure::foreign:
        // An exception not derived from std::exception; the target must swallow even this.
        throw 42;
      case Failure::none:
        break;
    }
    visitor(member_1);
  }
};

class Log_target : public log_test::Log_fixture {};

// Values 0 to 8 cover every named level and one more; none of them, nor the info shortcut, may
// produce a record for empty text.
TEST_F(Log_target, EmptyTextWritesNothingAtAnyLevel) {
  for (unsigned value = 0; value <= 8; ++value) {
    port_target().trace_impl("", static_cast<LogLevel>(value));
  }
  port_target().trace_impl_info("");
  EXPECT_TRUE(Log_sink::records().empty());
}

TEST_F(Log_target, LevelsOutsideTheNamedOnesAreWrittenAtDebug) {
  // Each pair is the value cast to LogLevel and the level the record must carry: 1 to 4 and 6 keep
  // their level, 5 is debug itself, and 0, 7 and 255 are written at debug.
  const std::vector<std::pair<unsigned, LogLevel>> cases{
      {0, LogLevel::kDebug},   {1, LogLevel::kFatal}, {2, LogLevel::kError},
      {3, LogLevel::kWarn},    {4, LogLevel::kInfo},  {5, LogLevel::kDebug},
      {6, LogLevel::kVerbose}, {7, LogLevel::kDebug}, {255, LogLevel::kDebug}};
  for (const auto& [value, written] : cases) {
    // Cleared per case, so records[0] is the record of this value alone.
    Log_sink::clear();
    port_target().trace_impl("text " + std::to_string(value), static_cast<LogLevel>(value));
    const auto records = Log_sink::records();
    ASSERT_EQ(records.size(), 1u) << value;
    EXPECT_EQ(records[0].level, written) << value;
    EXPECT_EQ(records[0].text, "text " + std::to_string(value));
    EXPECT_EQ(records[0].context_id, "PORT");
  }
  Log_sink::clear();
  port_target().trace_impl_info("info text");
  ASSERT_EQ(Log_sink::records().size(), 1u);
  EXPECT_EQ(Log_sink::records()[0].level, LogLevel::kInfo);
}

TEST_F(Log_target, DisabledLevelCostsOneTestAndBuildsNothing) {
  // With the threshold at info, the debug-level response incident is disabled.
  diag::platform::set_log_threshold(LogLevel::kInfo);
  auto& platform_logger = diag::platform::port_platform_logger();
  // Zeroes the count of enabled-level questions, so the single check made by this trace can be
  // counted exactly.
  Logger_control::reset_enabled_queries(platform_logger);
  // Would throw if visited; visits staying at 0 proves that the result was never written into a
  // message.
  const Probe_result result{1, Failure::standard};

  port_target().trace(Method_call_response_rx{port_info(), 1, 0}, result);

  // One question and nothing else: the level is checked before the incident or its data is
  // touched.
  EXPECT_EQ(Logger_control::enabled_queries(platform_logger), 1u);
  EXPECT_EQ(*result.visits, 0);
  EXPECT_TRUE(Log_sink::records().empty());
}

TEST_F(Log_target, EnabledLevelAsksOnceAndWritesOneMessage) {
  auto& platform_logger = diag::platform::port_platform_logger();
  Logger_control::reset_enabled_queries(platform_logger);
  // The default probe does not throw, so the message is built and written.
  const Probe_result result;

  port_target().trace(Method_call_response_rx{port_info(), 1, 0}, result);

  // An enabled level costs the same single question as a disabled one.
  EXPECT_EQ(Logger_control::enabled_queries(platform_logger), 1u);
  EXPECT_EQ(*result.visits, 1);
  const auto records = Log_sink::records();
  ASSERT_EQ(records.size(), 1u);
  // Method_call_response_rx is written at debug.
  EXPECT_EQ(records[0].level, LogLevel::kDebug);
  // The result sits under 2_data, wrapped as a generated type holding the uint8 member.
  EXPECT_NE(records[0].text.find(R"("2_data":{"1_generated_type":{"1_uint8":1}})"),
            std::string::npos);
}

// Which incidents a platform threshold lets through.
TEST_F(Log_target, ThresholdSelectsIncidentsByTheirLevel) {
  const auto literal = vesk::com::runtime::make_service_id_literal("svc");
  // Traces one incident of each kind and returns the ids of what was written; a multiset, so a
  // duplicate write would make the comparison fail.
  auto trace_all = [&] {
    Log_sink::clear();
    const auto& target = port_target();
    target.trace(Find_service_start{literal, {"i"}}, std::string("0"));
    target.trace(Find_service_stop{literal}, std::string("0"));
    target.trace(Find_service_result{port_info()},
                 std::vector<vesk::com::runtime::Service_handle>{});
    target.trace(Service_proxy_constructed{port_info(), 1, 1});
    target.trace(Find_service_handler_performance{port_info(), 5});
    target.trace(Find_service_handler_exception{port_info()});
    target.trace(Method_call_request_tx{port_info(), 1}, Meta{});
    target.trace(Method_call_response_rx{port_info(), 1, 0});
    target.trace(Method_call_request_cancelled{port_info(), 1});
    target.trace(Method_call_request_err{port_info(), 1, 0x81},
                 std::string("Exception: Transport exception"));
    target.trace(Method_call_response_invalid_code{port_info(), 1, 0x42}, std::string("e"));
    target.trace(Method_call_deserializer_exception{port_info(), 1, 0}, "e");
    std::multiset<std::string> ids;
    for (const auto& record : diag::test::logged()) {
      ids.insert(record.id());
    }
    return ids;
  };
  using Ids = std::multiset<std::string>;
  // Each set adds the incidents of the next lower severity, so every threshold must let through
  // exactly its own level and all more severe ones.
  const Ids at_error{"Find_service_handler_exception", "Method_call_request_err",
                     "Method_call_response_invalid_code", "Method_call_deserializer_exception"};
  Ids at_warn = at_error;
  at_warn.insert("Find_service_handler_performance");
  Ids at_info = at_warn;
  at_info.insert({"Find_service_start", "Find_service_stop", "Find_service_result",
                  "Service_proxy_constructed", "Method_call_request_cancelled"});
  Ids at_debug = at_info;
  at_debug.insert({"Method_call_request_tx", "Method_call_response_rx"});

  // kOff lets nothing through.
  diag::platform::set_log_threshold(LogLevel::kOff);
  EXPECT_EQ(trace_all(), Ids{});
  // Only Find_service_handler_exception passes at fatal, so it is written at fatal, while the
  // other three in at_error are written at error.
  diag::platform::set_log_threshold(LogLevel::kFatal);
  EXPECT_EQ(trace_all(), Ids{"Find_service_handler_exception"});
  diag::platform::set_log_threshold(LogLevel::kError);
  EXPECT_EQ(trace_all(), at_error);
  diag::platform::set_log_threshold(LogLevel::kWarn);
  EXPECT_EQ(trace_all(), at_warn);
  diag::platform::set_log_threshold(LogLevel::kInfo);
  EXPECT_EQ(trace_all(), at_info);
  diag::platform::set_log_threshold(LogLevel::kDebug);
  EXPECT_EQ(trace_all(), at_debug);
}

// Records follow call order: the ara::com logger writes under COM and the port logger under PORT.
TEST_F(Log_target, IncidentGoesToTheLoggerOfItsTarget) {
  ara::com::logger().target->trace(
      Find_service_stop{vesk::com::runtime::make_service_id_literal("svc")}, std::string("3"));
  port_target().trace(Method_call_request_cancelled{port_info(), 0});
  const auto records = Log_sink::records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].context_id, "COM");
  EXPECT_NE(records[0].text.find("Find_service_stop"), std::string::npos);
  EXPECT_EQ(records[1].context_id, "PORT");
  EXPECT_NE(records[1].text.find("Method_call_request_cancelled"), std::string::npos);
}

TEST_F(Log_target, MessageThatCannotBeBuiltIsDroppedSilently) {
  // Every failure kind is visited once and then dropped; anything escaping trace would end the
  // test here.
  for (const Failure failure : {Failure::standard, Failure::allocation, Failure::foreign}) {
    const Probe_result result{1, failure};
    port_target().trace(Method_call_response_rx{port_info(), 1, 0}, result);
    EXPECT_EQ(*result.visits, 1);
  }
  // A found handle that refers to no instance cannot be written either.
  port_target().trace(
      Find_service_result{port_info()},
      std::vector<vesk::com::runtime::Service_handle>{vesk::com::runtime::Service_handle{}});
  // An empty-result handle and all three failing probes together leave no record.
  EXPECT_TRUE(Log_sink::records().empty());

  // The next incident is written as usual.
  port_target().trace(Method_call_request_cancelled{port_info(), 0});
  // The target keeps working after the dropped messages.
  EXPECT_EQ(Log_sink::records().size(), 1u);
}

// Another target is asked and written through its own operations: info records
// arrive at info, and a message that cannot be built arrives as an empty text,
// which the target is left to drop.
TEST_F(Log_target, AnotherTargetReceivesEveryTextThroughItsOwnOperations) {
  // Accepts levels up to debug; asked holds every level it was questioned about, and written holds
  // every text and level it was handed.
  const Recording_target target(LogLevel::kDebug);
  const Probe_result unwritable{1, Failure::standard};
  target.trace(Method_call_request_cancelled{port_info(), 1});
  // Building fails, yet this target still receives a call, with an empty text at debug, seen below
  // as written[1].
  target.trace(Method_call_response_rx{port_info(), 1, 0}, unwritable);
  target.trace(Method_call_request_err{port_info(), 1, 0x81},
               std::string("Exception: Transport exception"));
  target.trace(Method_call_request_tx{port_info(), 1}, Meta{});

  // One question per incident, in call order: the cancellation at info, the response at debug, the
  // error at error and the request at debug.
  EXPECT_EQ(target.asked, (std::vector<LogLevel>{LogLevel::kInfo, LogLevel::kDebug,
                                                 LogLevel::kError, LogLevel::kDebug}));
  ASSERT_EQ(target.written.size(), 4u);
  EXPECT_EQ(target.written[0].first, R"({"1_incident":{"1_id":"Method_call_request_cancelled",)" +
                                         log_test::port_identity() + R"(,"4_method_id":1}})");
  EXPECT_EQ(target.written[0].second, LogLevel::kInfo);
  EXPECT_EQ(target.written[1], (std::pair<std::string, LogLevel>{"", LogLevel::kDebug}));
  EXPECT_EQ(target.written[2].second, LogLevel::kError);
  EXPECT_EQ(target.written[3].second, LogLevel::kDebug);
  EXPECT_TRUE(Log_sink::records().empty());

  // A level the target refuses is asked about and nothing is handed over.
  const Recording_target quiet(LogLevel::kError);
  quiet.trace(Method_call_request_cancelled{port_info(), 1});
  // The info question is asked and refused, and no text follows it.
  EXPECT_EQ(quiet.asked, std::vector<LogLevel>{LogLevel::kInfo});
  EXPECT_TRUE(quiet.written.empty());
}

// The emitter that builds its incident only once the level is known on: one
// test either way; below the level nothing is built, at it the same text as
// Dlt::trace writes; what the building throws reaches the emitter.
TEST_F(Log_target, TraceWhenEnabledBuildsOnlyAtTheLevelAndWritesWhatTraceWrites) {
  using drim::com::log::trace_when_enabled;
  // This target refuses debug, the level of Method_call_request_tx.
  const Recording_target quiet(LogLevel::kInfo);
  int built = 0;
  // The lambda receives a trace callable and builds the incident only when it calls it;
  // trace_when_enabled asks the target first.
  trace_when_enabled<Method_call_request_tx>(quiet, [&](const auto& trace) {
    ++built;
    trace({port_info(), 1}, Meta{{"k", "v"}});
  });
  // Below the level, the builder never runs, and only the one debug question is recorded.
  EXPECT_EQ(built, 0);
  EXPECT_EQ(quiet.asked, std::vector<LogLevel>{LogLevel::kDebug});
  EXPECT_TRUE(quiet.written.empty());

  const Recording_target open(LogLevel::kDebug);
  trace_when_enabled<Method_call_request_tx>(open, [&](const auto& trace) {
    ++built;
    trace({port_info(), 1}, Meta{{"k", "v"}});
  });
  // The same incident through plain trace, to compare its text with the one emitted lazily.
  open.trace(Method_call_request_tx{port_info(), 1}, Meta{{"k", "v"}});
  EXPECT_EQ(built, 1);
  // One question per emission, with none added by trace_when_enabled.
  EXPECT_EQ(open.asked, (std::vector<LogLevel>{LogLevel::kDebug, LogLevel::kDebug}));
  ASSERT_EQ(open.written.size(), 2u);
  EXPECT_EQ(open.written[0], open.written[1]);

  // Unlike a failure inside trace, an exception thrown by the builder propagates to the caller,
  // and nothing is written.
  EXPECT_THROW(trace_when_enabled<Method_call_request_cancelled>(
                   open, [](const auto&) { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_EQ(open.written.size(), 2u);
}

TEST_F(Log_target, ConcurrentIncidentsAreEachWrittenWhole) {
  constexpr int threads = 8;
  constexpr int per_thread = 200;
  diag::test::with_watchdog(
      "concurrent incidents",
      [] {
        std::vector<std::thread> writers;
        writers.reserve(threads);
        for (int t = 0; t < threads; ++t) {
          writers.emplace_back([t] {
            const auto& target = *diag::platform::port_logger().target;
            for (int i = 0; i < per_thread; ++i) {
              // The thread index goes into the method id, so each record tells which thread wrote
              // it.
              target.trace(Method_call_request_tx{port_info(), static_cast<std::uint16_t>(t)},
                           Meta{{"n", std::to_string(i)}});
            }
          });
        }
        for (auto& writer : writers) {
          writer.join();
        }
      },
      std::chrono::seconds(60));
  const auto records = Log_sink::records();
  // 8 threads × 200 incidents gives 1600 records, none lost.
  ASSERT_EQ(records.size(), static_cast<std::size_t>(threads * per_thread));
  // next[t] is the n value expected next from thread t.
  std::vector<int> next(threads, 0);
  for (const auto& record : records) {
    // Throws if two texts were interleaved, because the text would not parse.
    const auto message = nlohmann::json::parse(record.text);
    const auto t = message.at("1_incident").at("4_method_id").get<std::size_t>();
    ASSERT_LT(t, next.size());
    // Each thread's messages arrive complete and in the order it wrote them.
    EXPECT_EQ(message.at("2_data").at("1_map").at("n"), std::to_string(next[t]++));
  }
}

}  // namespace
