/*
 * Reads every served data identifier through the built plug-in, one parameterized test per row of
 * served_dids::rows, with the same checks for all. The Served_extension fixture loads the plug-in
 * once per suite. Before each test it builds the row's extension, lets it find its service on
 * instance "1" and clears the log. Each test then sets the simulated answer to method 1 and calls
 * read through read_answered. It checks the returned code, the record, the call sent and the
 * incidents logged. Two plain tests check that the rows cover exactly the identifiers the plug-in
 * owns, and that the host demo reads each sample answer to the row's record.
 */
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
#include "tests/services/served_fixture.hpp"
#include "tests/support/catalogue_facts.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/owned_extension.hpp"
#include "tests/support/run_command.hpp"

// Every served data identifier read through the built plug-in, as the
// diagnostic manager reads it, against the simulated service answering with
// the identifier's sample answer: one row of data per identifier
// (served_data_identifier_rows.hpp), the same checks for all. Names, table
// position and error text come from the catalogue.
namespace served_dids {
// Names a row by its identifier in failure messages.
void PrintTo(const Row& row, std::ostream* out) {
  // Eight chars fit "0x", the four hex digits a 16-bit id can need and the terminator; 0x00AB
  // prints as "0x00AB".
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", row.id);
  *out << text;
}
}  // namespace served_dids

namespace {

using namespace served;
using served_dids::Row;

// The identifier's sample answer to Read.
std::vector<std::uint8_t> good_payload(const Row& row) {
  // Both at() calls throw std::out_of_range when the identifier has no sample or no answer under
  // key 1, the method id Read is answered on.
  return diag::test::samples().data_identifiers.at(row.id).answers.at(1);
}

// The log text of a Read incident of the row's port, with its "2_data" object.
std::string incident_text(const char* incident, const Row& row, int error_code,
                          const std::string& data) {
  // Method id 1 is fixed here, and facts throws std::invalid_argument for an identifier that is
  // not served.
  return served::incident_text(incident, facts(true, row.id).interface_name(), 1, error_code, data);
}

class ServedDataIdentifier
    : public Served_extension<drim::dm::foundation::extension::Extension_data_identifier, Row> {
 protected:
  // Reads while the service answers Read with this return code and payload.
  std::uint8_t read_answered(std::uint8_t return_code, std::vector<std::uint8_t> payload) {
    // The answer must be set before read, which consumes it synchronously. The record restarts as
    // the single host byte so each test can see exactly what read appended.
    platform::set_method_answer(1, {return_code, std::move(payload)});
    record = {host_byte};
    return static_cast<std::uint8_t>(extension->read({}, record));
  }

  std::vector<std::uint8_t> record;
};

// Table positions are 1-based, so both bounds are asserted before table[position - 1] is indexed.
TEST_P(ServedDataIdentifier, IsBuiltAsItsExtensionClassAtItsTablePosition) {
  std::uint16_t count = 0;
  const std::uint16_t* table = plugin->get_did_info(&count);
  const std::size_t position = diag::test::table_position(true, row().id);
  ASSERT_GE(position, 1U);
  ASSERT_LE(position, count);
  EXPECT_EQ(table[position - 1], row().id);
  EXPECT_EQ(diag::host::dynamic_type_name(*extension), row_facts().extension_class());
}

TEST_P(ServedDataIdentifier, SearchesItsFullInterfaceNameOnTheGivenInstance) {
  const auto requests = platform::find_requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].service, row_facts().interface_name());
  EXPECT_EQ(requests[0].instance, instance);
}

TEST_P(ServedDataIdentifier, AppendsTheGoodAnswerBehindTheHostsBytesAndLogsTheResult) {
  // A zero return is success. The expected record is 0xEE followed by the row's good_record bytes,
  // e.g. EE 0A 0B 0C for 0x0203.
  EXPECT_EQ(read_answered(0, good_payload(row())), 0);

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

// A truncated good answer must leave the record untouched and return 0x10 instead of any partial
// result. The logged text depends on the row's short_failure kind.
TEST_P(ServedDataIdentifier, RejectsTheGoodAnswerWithoutItsLastByte) {
  auto payload = good_payload(row());
  payload.pop_back();
  EXPECT_EQ(read_answered(0, payload), 0x10);
  EXPECT_EQ(record, std::vector<std::uint8_t>{host_byte});

  EXPECT_TRUE(incidents("Method_call_response_rx").empty());
  const auto failures = incidents("Method_call_deserializer_exception");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].level, ara::log::LogLevel::kError);
  EXPECT_EQ(failures[0].text, incident_text("Method_call_deserializer_exception", row(), 0,
                                            text_data(short_failure_text(row().short_failure))));
}

TEST_P(ServedDataIdentifier, ReturnsTheCodeOfAnApplicationErrorAndLogsItsText) {
  // Under return code 2 the first payload byte, 0x22, is what read returns, while the log shows
  // the catalogue's error text.
  EXPECT_EQ(read_answered(2, {0x22, 0x31}), 0x22);
  EXPECT_EQ(record, std::vector<std::uint8_t>{host_byte});

  const auto responses = incidents("Method_call_response_rx");
  ASSERT_EQ(responses.size(), 1U);
  EXPECT_EQ(responses[0].level, ara::log::LogLevel::kDebug);
  EXPECT_EQ(responses[0].text, incident_text("Method_call_response_rx", row(), 2,
                                             text_data("Exception: " + row_facts().error_text())));
}

TEST_P(ServedDataIdentifier, PassesOnAnApplicationErrorCodeOfZeroAsItIs) {
  // An application error byte of zero is returned unchanged, not replaced by 0x10.
  EXPECT_EQ(read_answered(2, {0x00, 0x31}), 0x00);
  EXPECT_EQ(record, std::vector<std::uint8_t>{host_byte});
}

TEST_P(ServedDataIdentifier, AnswersGeneralRejectToAnApplicationErrorWithoutCode) {
  // Return code 2 with no payload cannot yield an error byte, so read falls back to 0x10 and logs
  // a buffer overrun.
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
                           // Test names are the bare four-digit hex id, e.g. 0xB11E gives "B11E".
                           return hex_name(param.param.id);
                         });

TEST(ServedDataIdentifierTable, HoldsOneRowForEveryIdentifierTheFactoryServes) {
  diag::test::Loaded_plugin plugin;
  std::uint16_t count = 0;
  const std::uint16_t* table = plugin.get_did_info(&count);
  // Every owned identifier in the plug-in's table must appear in exactly one row, and an
  // identifier it does not own in none. This catches both missing and duplicate rows.
  for (std::uint16_t i = 0; i < count; ++i) {
    const bool served = diag::test::owned_did(plugin, table[i]) != nullptr;
    const auto rows = std::count_if(served_dids::rows.begin(), served_dids::rows.end(),
                                    [&](const Row& row) { return row.id == table[i]; });
    EXPECT_EQ(rows, served ? 1 : 0) << "0x" << hex_name(table[i]);
  }
}

// The host program's sample answers are good answers: its demo reads each
// identifier to the row's record.
TEST(ServedDataIdentifierTable, HostDemoReadsEverySampleAnswerToTheGoodRecord) {
  // The demo must exit with 0 before its output is searched.
  const auto result = diag::test::run_command(diag::test::host_command("demo"));
  ASSERT_EQ(result.exit_code, 0);
  for (const Row& row : served_dids::rows) {
    // The expected line holds the id, the service name from the catalogue, the 0x00 code and the
    // hex of the good record, ending in a newline.
    const std::string line = "DID 0x" + hex_name(row.id) + " read     " +
                             facts(true, row.id).service + " 0x00 " +
                             diag::host::to_hex(bytes_of(row.good_record)) + "\n";
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  }
}

}  // namespace
