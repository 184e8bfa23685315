/*
 * Shared setup for the log tests: one service and instance pair, its expected JSON text, and a
 * fixture that opens every log level and empties the sink around each test. traced returns the
 * text of the single record an incident writes, or a count when there is not exactly one.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "binding/log/log_trace.hpp"
#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "host_interface/ara_log.hpp"
#include "host_interface/runtime_types.hpp"

namespace log_test {

// port_info and port_identity both use this text, so the incident and its expected JSON name the
// same service.
inline const char* const service_text =
    "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus";

inline drim::com::cpp_binding::Service_info port_info() {
  return {vesk::com::runtime::Service_id{service_text}, vesk::com::runtime::Instance_id{"1"}};
}

// The "2_service_id" and "3_instance_id" members of every port incident.
inline std::string port_identity() {
  return std::string(R"("2_service_id":{"1_id":"Service_id","string":")") + service_text +
         R"("},"3_instance_id":{"1_id":"Instance_id","2_string":"1"})";
}

// Every level passes, the sink starts empty.
class Log_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
    diag::platform::Log_sink::clear();
  }
  void TearDown() override {
    // The threshold is reset here as well, so a test that changes it leaves no effect on the next
    // one.
    diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
    diag::platform::Log_sink::clear();
  }

  // The text of the one message the incident writes through the port logger.
  template <typename Incident, typename... Args>
  static std::string traced(const Incident& incident, Args&&... args) {
    diag::platform::Log_sink::clear();
    diag::platform::port_logger().target->trace(incident, std::forward<Args>(args)...);
    const auto records = diag::platform::Log_sink::records();
    // Any count other than one, such as "<0 messages>" when the level is filtered out, is returned
    // as a text so the test's comparison fails showing the count.
    if (records.size() != 1) {
      return "<" + std::to_string(records.size()) + " messages>";
    }
    return records.front().text;
  }
};

}  // namespace log_test
