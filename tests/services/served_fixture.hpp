#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host/hex.hpp"
#include "tests/services/served_data_identifier_rows.hpp"
#include "tests/support/catalogue_facts.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/owned_extension.hpp"
#include "tests/support/payloads.hpp"

// What the tables of served data identifiers and served routines share: the
// loaded plug-in, an extension of a row's identifier with its service found,
// and the texts its incidents are checked against.
namespace served {

namespace platform = diag::platform;

constexpr const char* instance = "1";
constexpr std::uint8_t host_byte = 0xEE;  // already in the record when an operation is called

using diag::test::bytes_of;

inline std::string hex_name(std::uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", id);
  return text;
}

inline const diag::test::Service_facts& facts(bool data, std::uint16_t id) {
  const auto* found = diag::test::find_served(data, id);
  if (found == nullptr) {
    throw std::invalid_argument("a row for an identifier that is not served: 0x" + hex_name(id));
  }
  return *found;
}

inline const char* short_failure_text(served_dids::Short_failure failure) {
  return failure == served_dids::vector_too_long
             ? "Deserialization calculated invalid end position."
             : "Read beyond the end of the data buffer";
}

// The log text of a method-call incident of the found port, with its "2_data" object.
inline std::string incident_text(const char* incident, const std::string& interface_name,
                                 int method_id, int error_code, const std::string& data) {
  return std::string(R"({"1_incident":{"1_id":")") + incident +
         R"(","2_service_id":{"1_id":"Service_id","string":")" + interface_name +
         R"("},"3_instance_id":{"1_id":"Instance_id","2_string":")" + instance +
         R"("},"4_method_id":)" + std::to_string(method_id) + R"(,"5_error_code":)" +
         std::to_string(error_code) + R"(},"2_data":)" + data + "}";
}

inline std::string text_data(const std::string& text) {
  return R"({"1_string":")" + text + R"("})";
}

// The messages of one incident kind, in the order written.
inline std::vector<platform::Log_record> incidents(const std::string& name) {
  const std::string head = R"({"1_incident":{"1_id":")" + name + "\"";
  std::vector<platform::Log_record> found;
  for (const auto& record : platform::Log_sink::records()) {
    if (record.text.compare(0, head.size(), head) == 0) {
      found.push_back(record);
    }
  }
  return found;
}

// An extension of the loaded plug-in for the row's identifier, with its
// service found on instance "1" and its proxy in place; the log is empty when
// a test begins.
template <typename Interface, typename Row>
class Served_extension : public ::testing::TestWithParam<Row> {
 protected:
  static constexpr bool is_data =
      std::is_same_v<Interface, drim::dm::foundation::extension::Extension_data_identifier>;
  using Extension_ptr = diag::test::Owned_extension<Interface>;

  static void SetUpTestSuite() { plugin = std::make_unique<diag::test::Loaded_plugin>(); }
  static void TearDownTestSuite() { plugin.reset(); }

  void SetUp() override {
    platform::reset_runtime();
    platform::set_pool_mode(platform::Pool_mode::manual);
    platform::set_log_threshold(ara::log::LogLevel::kDebug);
    platform::Log_sink::clear();
    extension = construct(row().id);
    ASSERT_NE(extension, nullptr);
    extension->start_find_service(instance);
    const auto requests = platform::find_requests();
    ASSERT_EQ(requests.size(), 1U);
    platform::report_found(requests[0].service,
                           {platform::make_service_handle(requests[0].service, instance)});
    platform::run_pending_tasks();
    platform::Log_sink::clear();
  }

  void TearDown() override {
    if (extension != nullptr) {
      extension->stop_find_service();
      extension.reset();
    }
    platform::reset_runtime();
  }

  static Extension_ptr construct(std::uint16_t id) {
    return diag::test::owned_extension<Interface>(*plugin, id);
  }

  static const Row& row() { return ::testing::TestWithParam<Row>::GetParam(); }
  static const diag::test::Service_facts& row_facts() { return facts(is_data, row().id); }

  static std::unique_ptr<diag::test::Loaded_plugin> plugin;
  Extension_ptr extension;
};

template <typename Interface, typename Row>
std::unique_ptr<diag::test::Loaded_plugin> Served_extension<Interface, Row>::plugin;

}  // namespace served
