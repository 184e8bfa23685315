#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host/hex.hpp"
#include "host/type_name.hpp"
#include "tests/services/served_data_identifier_rows.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/run_command.hpp"

// Every served data identifier read through the built plug-in, as the
// diagnostic manager reads it, against the simulated service: one row of data
// per identifier (served_data_identifier_rows.hpp), the same checks for all.
namespace served_dids {
// Names a row by its identifier in failure messages.
void PrintTo(const Row& row, std::ostream* out) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", row.id);
  *out << text;
}
}  // namespace served_dids

namespace {

namespace platform = diag::platform;
using served_dids::Row;

constexpr const char* instance = "1";
constexpr std::uint8_t host_byte = 0xEE;  // already in the record when read is called

// An extension of the loaded plug-in, handed back to it when released.
using Extension_ptr =
    std::unique_ptr<drim::dm::foundation::extension::Extension_data_identifier, Destroy_did_fn>;

std::vector<std::uint8_t> bytes_of(const char* hex) {
  const auto bytes = diag::host::parse_hex(hex);
  if (!bytes) {
    throw std::invalid_argument(std::string("bad hex in a row: ") + hex);
  }
  return *bytes;
}

std::string hex_name(std::uint16_t id) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", id);
  return text;
}

const char* short_failure_text(const Row& row) {
  return row.short_failure == served_dids::vector_too_long
             ? "Deserialization calculated invalid end position."
             : "Read beyond the end of the data buffer";
}

// The log text of a Read incident of the row's port, with its "2_data" object.
std::string incident_text(const char* incident, const Row& row, int error_code,
                          const std::string& data) {
  return std::string(R"({"1_incident":{"1_id":")") + incident +
         R"(","2_service_id":{"1_id":"Service_id","string":")" + row.interface_name +
         R"("},"3_instance_id":{"1_id":"Instance_id","2_string":")" + instance +
         R"("},"4_method_id":1,"5_error_code":)" + std::to_string(error_code) + R"(},"2_data":)" +
         data + "}";
}

std::string text_data(const std::string& text) { return R"({"1_string":")" + text + R"("})"; }

// The messages of one incident kind, in the order written.
std::vector<platform::Log_record> incidents(const std::string& name) {
  const std::string head = R"({"1_incident":{"1_id":")" + name + "\"";
  std::vector<platform::Log_record> found;
  for (const auto& record : platform::Log_sink::records()) {
    if (record.text.compare(0, head.size(), head) == 0) {
      found.push_back(record);
    }
  }
  return found;
}

// The row's extension, built by the loaded plug-in, with its service found on
// instance "1" and its proxy in place; the log is empty when a test begins.
class ServedDataIdentifier : public ::testing::TestWithParam<Row> {
 protected:
  static void SetUpTestSuite() { plugin = std::make_unique<diag::test::Loaded_plugin>(); }
  static void TearDownTestSuite() { plugin.reset(); }

  void SetUp() override {
    platform::reset_runtime();
    platform::set_pool_mode(platform::Pool_mode::manual);
    platform::set_log_threshold(ara::log::LogLevel::kDebug);
    platform::Log_sink::clear();
    extension =
        Extension_ptr(plugin->construct_extension_did(row().id), plugin->destroy_extension_did);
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

  static const Row& row() { return GetParam(); }

  // Reads while the service answers Read with this return code and payload.
  std::uint8_t read_answered(std::uint8_t return_code, std::vector<std::uint8_t> payload) {
    platform::set_method_answer(1, {return_code, std::move(payload)});
    record = {host_byte};
    return static_cast<std::uint8_t>(extension->read({}, record));
  }

  static std::unique_ptr<diag::test::Loaded_plugin> plugin;
  Extension_ptr extension{nullptr, nullptr};
  std::vector<std::uint8_t> record;
};

std::unique_ptr<diag::test::Loaded_plugin> ServedDataIdentifier::plugin;

TEST_P(ServedDataIdentifier, IsBuiltAsItsExtensionClassAtItsTablePosition) {
  std::uint16_t count = 0;
  const std::uint16_t* table = plugin->get_did_info(&count);
  ASSERT_GE(row().position, 1U);
  ASSERT_LE(row().position, count);
  EXPECT_EQ(table[row().position - 1], row().id);
  EXPECT_EQ(diag::host::dynamic_type_name(*extension), row().extension_class);
}

TEST_P(ServedDataIdentifier, SearchesItsFullInterfaceNameOnTheGivenInstance) {
  const auto requests = platform::find_requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].service, row().interface_name);
  EXPECT_EQ(requests[0].instance, instance);
}

TEST_P(ServedDataIdentifier, AppendsTheGoodAnswerBehindTheHostsBytesAndLogsTheResult) {
  EXPECT_EQ(read_answered(0, bytes_of(row().good_payload)), 0);

  std::vector<std::uint8_t> expected{host_byte};
  const auto good = bytes_of(row().good_record);
  expected.insert(expected.end(), good.begin(), good.end());
  EXPECT_EQ(record, expected);

  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].method_id, 1);
  EXPECT_EQ(calls[0].interface_description, 0x00020000U);
  EXPECT_EQ(calls[0].payload, (std::vector<std::uint8_t>{0, 0, 0, 0}));  // the empty meta map

  const auto responses = incidents("Method_call_response_rx");
  ASSERT_EQ(responses.size(), 1U);
  EXPECT_EQ(responses[0].level, ara::log::LogLevel::kDebug);
  EXPECT_EQ(responses[0].text,
            incident_text("Method_call_response_rx", row(), 0,
                          std::string(R"({"1_generated_type":)") + row().good_result + "}"));
}

TEST_P(ServedDataIdentifier, RejectsTheGoodAnswerWithoutItsLastByte) {
  auto payload = bytes_of(row().good_payload);
  payload.pop_back();
  EXPECT_EQ(read_answered(0, payload), 0x10);
  EXPECT_EQ(record, std::vector<std::uint8_t>{host_byte});

  EXPECT_TRUE(incidents("Method_call_response_rx").empty());
  const auto failures = incidents("Method_call_deserializer_exception");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].level, ara::log::LogLevel::kError);
  EXPECT_EQ(failures[0].text, incident_text("Method_call_deserializer_exception", row(), 0,
                                            text_data(short_failure_text(row()))));
}

TEST_P(ServedDataIdentifier, ReturnsTheCodeOfAnApplicationErrorAndLogsItsText) {
  EXPECT_EQ(read_answered(2, {0x22, 0x31}), 0x22);
  EXPECT_EQ(record, std::vector<std::uint8_t>{host_byte});

  const auto responses = incidents("Method_call_response_rx");
  ASSERT_EQ(responses.size(), 1U);
  EXPECT_EQ(responses[0].level, ara::log::LogLevel::kDebug);
  EXPECT_EQ(responses[0].text,
            incident_text("Method_call_response_rx", row(), 2,
                          text_data(std::string("Exception: ") + row().error_text)));
}

TEST_P(ServedDataIdentifier, AnswersGeneralRejectToAnApplicationErrorWithoutCode) {
  EXPECT_EQ(read_answered(2, {}), 0x10);
  EXPECT_EQ(record, std::vector<std::uint8_t>{host_byte});

  const auto failures = incidents("Method_call_deserializer_exception");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].level, ara::log::LogLevel::kError);
  EXPECT_EQ(failures[0].text, incident_text("Method_call_deserializer_exception", row(), 2,
                                            text_data("Read beyond the end of the data buffer")));
}

INSTANTIATE_TEST_SUITE_P(Table, ServedDataIdentifier, ::testing::ValuesIn(served_dids::rows),
                         [](const ::testing::TestParamInfo<Row>& param) {
                           return hex_name(param.param.id);
                         });

TEST(ServedDataIdentifierTable, HoldsOneRowForEveryIdentifierTheFactoryServes) {
  diag::test::Loaded_plugin plugin;
  std::uint16_t count = 0;
  const std::uint16_t* table = plugin.get_did_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    const bool served = Extension_ptr(plugin.construct_extension_did(table[i]),
                                      plugin.destroy_extension_did) != nullptr;
    const auto rows = std::count_if(served_dids::rows.begin(), served_dids::rows.end(),
                                    [&](const Row& row) { return row.id == table[i]; });
    EXPECT_EQ(rows, served ? 1 : 0) << "0x" << hex_name(table[i]);
  }
}

// The host program's sample answers are good answers: its demo reads each
// identifier to the row's record.
TEST(ServedDataIdentifierTable, HostDemoReadsEverySampleAnswerToTheGoodRecord) {
  const auto result = diag::test::run_command(diag::test::host_command("demo"));
  ASSERT_EQ(result.exit_code, 0);
  for (const Row& row : served_dids::rows) {
    const std::string service = row.interface_name;
    const std::string line = "DID 0x" + hex_name(row.id) + " read     " +
                             service.substr(service.rfind(':') + 1) + " 0x00 " +
                             diag::host::to_hex(bytes_of(row.good_record)) + "\n";
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  }
}

}  // namespace
