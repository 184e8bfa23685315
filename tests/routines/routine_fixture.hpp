#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "foundation/extension.hpp"
#include "host_interface/ara_log.hpp"
#include "host_interface/uds_response_code.hpp"
#include "tests/support/log_records.hpp"

namespace routine_test {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;
using Code = drim::dm::types::UDSResponseCodeType;
using Bytes = std::vector<std::uint8_t>;

// The three request operations of a routine and the method each one sends.
enum class Operation { start, stop, request_results };

inline const char* name_of(Operation operation) {
  switch (operation) {
    case Operation::start:
      return "start";
    case Operation::stop:
      return "stop";
    default:
      return "request_results";
  }
}

// Method ids of the routines with Start, Stop, RequestResults and Cancel.
inline std::uint16_t full_method_id(Operation operation) {
  switch (operation) {
    case Operation::start:
      return 2;
    case Operation::stop:
      return 3;
    default:
      return 1;
  }
}

inline Code run(ext::Extension_routine_control& extension, Operation operation,
                ext::Record& request, const ext::Meta_info& meta, ext::Record& response) {
  switch (operation) {
    case Operation::start:
      return extension.start(request, meta, response);
    case Operation::stop:
      return extension.stop(request, meta, response);
    default:
      return extension.request_results(request, meta, response);
  }
}

inline int code_value(Code code) { return static_cast<int>(code); }

// Cases of a parameterised suite carry a `name`: it names the test, and
// DIAG_PRINTS_NAME makes it what a failure prints of the case.
#define DIAG_PRINTS_NAME(Case) \
  friend void PrintTo(const Case& test_case, std::ostream* out) { *out << test_case.name; }

// Test names of a parameterised suite whose cases carry a `name`.
template <typename Case>
std::string case_name(const ::testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

// The messages whose incident has this "1_id", parsed.
inline std::vector<nlohmann::json> logged(const std::string& incident_id) {
  std::vector<nlohmann::json> messages;
  for (auto& record : diag::test::logged_with_id(incident_id)) {
    messages.push_back(std::move(record.message));
  }
  return messages;
}

// The method ids of the logged incidents with this "1_id", in order.
inline std::vector<int> logged_method_ids(const std::string& incident_id) {
  std::vector<int> ids;
  for (const auto& record : diag::test::logged_with_id(incident_id)) {
    ids.push_back(record.incident().at("4_method_id").get<int>());
  }
  return ids;
}

inline std::vector<int> received_method_ids() {
  std::vector<int> ids;
  for (const auto& call : platform::received_calls()) {
    ids.push_back(call.method_id);
  }
  return ids;
}

// One routine extension of service S, built directly, searching for instance
// "1" and holding a proxy of the found service once SetUp has run. The pool runs
// in manual mode, so the found-service handler runs when the fixture says so.
// Only the request's own log messages are in the sink when a test begins.
template <typename S, typename Extension>
class Routine_fixture : public ::testing::Test {
 protected:
  using Service = S;

  void SetUp() override {
    platform::reset_runtime();
    platform::set_pool_mode(platform::Pool_mode::manual);
    platform::set_log_threshold(ara::log::LogLevel::kVerbose);
    extension = std::make_unique<Extension>();
    extension->start_find_service("1");
    report({platform::make_service_handle(Service::interface_name, "1")});
    platform::Log_sink::clear();
  }

  void TearDown() override {
    if (extension) {
      extension->stop_find_service();
      extension.reset();
    }
    platform::reset_runtime();
    platform::Log_sink::clear();
  }

  // Hands a found list to the running search and runs its handler.
  static void report(std::vector<vesk::com::runtime::Service_handle> handles) {
    platform::report_found(Service::interface_name, std::move(handles));
    platform::run_pending_tasks();
  }

  Code run(Operation operation, ext::Record request = {}, const ext::Meta_info& meta = {}) {
    return routine_test::run(*extension, operation, request, meta, response);
  }

  std::unique_ptr<Extension> extension;
  // What the host passes as the response record: never empty, so that an
  // append shows behind it and a clear or shrink shows too.
  ext::Record response{0xEE, 0xFF};
};

}  // namespace routine_test
