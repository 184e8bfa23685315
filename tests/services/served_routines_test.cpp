/*
 * Runs every served routine row through a parameterised fixture whose extension and plugin come
 * from the Served_extension base, with the simulated platform answering each method with a chosen
 * return code and payload. Each test sets the answers first with answer_all, then calls start,
 * stop or request_results on the extension. It then checks the calls the platform received, the
 * bytes appended to a response that begins with host_byte, and the incidents logged. The routine's
 * form, read from the row's catalogue facts, decides which method ids are expected and which
 * operation yields the result. Two plain tests compare the row table with the plug-in's factory
 * and with the host demo's output.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "host/type_name.hpp"
#include "tests/services/served_fixture.hpp"
#include "tests/services/served_routine_rows.hpp"
#include "tests/support/run_command.hpp"

// Every served routine, of both forms, run through the built plug-in as the
// diagnostic manager runs it, against the simulated service answering with
// the routine's sample answer: one row of data per routine
// (served_routine_rows.hpp), the same checks for all. Names, form, table
// position and error text come from the catalogue.
namespace served_rids {
// Names a row by its identifier in failure messages.
void PrintTo(const Row& row, std::ostream* out) {
  // For an id such as 0x0202 this writes "0x0202": seven characters and the terminator fill the
  // eight-byte buffer, and snprintf cuts any longer output instead of overrunning it.
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", row.id);
  *out << text;
}
}  // namespace served_rids

namespace {

using namespace served;
using served_rids::Row;
using Bytes = std::vector<std::uint8_t>;

// One instance per row: it derives the form, the wire method ids, the sample request record and
// the sample answer from the row's id and catalogue facts, and holds the response buffer that the
// extension appends to.
class ServedRoutine
    : public Served_extension<drim::dm::foundation::extension::Extension_routine_control, Row> {
 protected:
  // Only routine_full counts as the four-method form; any other kind is treated as the Start and
  // Cancel form.
  bool full() const { return row_facts().kind == diag::test::Kind::routine_full; }
  // Method ids on the wire: Cancel 0, RequestResults 1, Start 2, Stop 3 in the
  // four-method form; Cancel 0, Start 1 in the Start and Cancel form.
  std::uint16_t start_id() const { return full() ? 2 : 1; }
  // Id 1 is RequestResults in the four-method form and Start in the other, so in both forms it
  // names the method whose answer carries the result.
  std::uint16_t result_id() const { return 1; }

  // The sample is looked up by the row's id with at(), so a row without a sample throws
  // std::out_of_range instead of reading garbage.
  const diag::host::Sample& sample() const { return diag::test::samples().routines.at(row().id); }
  Bytes good_answer() const { return sample().answers.at(result_id()); }

  // Every method answers with this return code and payload.
  void answer_all(std::uint8_t return_code, const Bytes& payload) {
    // All four ids are set, so whichever method id the form maps an operation to gets the same
    // answer.
    for (std::uint16_t method = 0; method < 4; ++method) {
      platform::set_method_answer(method, {return_code, payload});
    }
  }

  // The request is taken by value, so the caller's record stays unchanged; the extension's result
  // code is narrowed to one byte for comparison.
  std::uint8_t start(Bytes request) {
    return static_cast<std::uint8_t>(extension->start(request, {}, response));
  }
  std::uint8_t stop() {
    Bytes request = sample().record;
    return static_cast<std::uint8_t>(extension->stop(request, {}, response));
  }
  std::uint8_t request_results() {
    Bytes request = sample().record;
    return static_cast<std::uint8_t>(extension->request_results(request, {}, response));
  }
  // The operation that appends the result: RequestResults or Start.
  std::uint8_t fetch_result() { return full() ? request_results() : start(sample().record); }

  // Builds the exact log text expected for this row's interface, so tests can compare a whole
  // incident line.
  std::string incident(const char* name, int method_id, int error_code,
                       const std::string& data) const {
    return served::incident_text(name, row_facts().interface_name(), method_id, error_code, data);
  }

  // The response starts with host_byte, so tests can check that a result is appended after it and
  // that a failure leaves it as the single byte.
  Bytes response{host_byte};
};

TEST_P(ServedRoutine, IsBuiltAsItsExtensionClassAtItsTablePositionAndSearchesItsService) {
  std::uint16_t count = 0;
  const std::uint16_t* table = plugin->get_rid_info(&count);
  // table_position is 1-based, so the two asserts bound it to 1..count before table[position - 1]
  // is read.
  const std::size_t position = diag::test::table_position(false, row().id);
  ASSERT_GE(position, 1U);
  ASSERT_LE(position, count);
  EXPECT_EQ(table[position - 1], row().id);
  EXPECT_EQ(diag::host::dynamic_type_name(*extension), row_facts().extension_class());
  const auto requests = platform::find_requests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].service, row_facts().interface_name());
}

TEST_P(ServedRoutine, StartSendsTheRecordAsItsArgumentsAndLogsThem) {
  answer_all(0, good_answer());
  EXPECT_EQ(start(sample().record), 0);

  // Start must reach the platform exactly once.
  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].method_id, start_id());
  EXPECT_EQ(calls[0].interface_description, full() ? 0x00040000U : 0x00020000U);
  Bytes payload{0, 0, 0, 0};  // the empty meta map
  const Bytes arguments = bytes_of(row().start_payload);
  payload.insert(payload.end(), arguments.begin(), arguments.end());
  EXPECT_EQ(calls[0].payload, payload);

  const auto requests = incidents("Method_call_request_tx");
  ASSERT_EQ(requests.size(), 1U);
  // The request log must hold the data object: the empty meta map, then a comma and the arguments
  // only when start_arguments is not empty. For arguments "2_uint8":5 the text searched for is
  // "2_data":{"1_map":{},"2_uint8":5}}.
  const std::string logged = std::string(R"("2_data":{"1_map":{})") +
                             (*row().start_arguments != '\0' ? "," : "") + row().start_arguments +
                             "}}";
  EXPECT_NE(requests[0].text.find(logged), std::string::npos) << requests[0].text;
}

TEST_P(ServedRoutine, AppendsTheGoodResultBehindTheHostsBytesAndLogsIt) {
  answer_all(0, good_answer());
  EXPECT_EQ(fetch_result(), 0);

  Bytes expected{host_byte};
  const Bytes good = bytes_of(row().good_record);
  expected.insert(expected.end(), good.begin(), good.end());
  EXPECT_EQ(response, expected);

  const auto responses = incidents("Method_call_response_rx");
  ASSERT_EQ(responses.size(), 1U);
  // In both forms this method id is 1, because start_id() is 1 in the Start and Cancel form.
  EXPECT_EQ(responses[0].text,
            incident("Method_call_response_rx", full() ? 1 : start_id(), 0,
                     std::string(R"({"1_generated_type":)") + row().good_result + "}"));
}

TEST_P(ServedRoutine, RejectsTheGoodResultWithoutItsLastByte) {
  Bytes cut = good_answer();
  // Removing the last byte leaves the answer one byte short of the good result. The operation must
  // then return 0x10, append nothing and log one deserializer incident carrying the row's
  // short-failure text.
  cut.pop_back();
  answer_all(0, cut);
  EXPECT_EQ(fetch_result(), 0x10);
  EXPECT_EQ(response, Bytes{host_byte});

  const auto failures = incidents("Method_call_deserializer_exception");
  ASSERT_EQ(failures.size(), 1U);
  EXPECT_EQ(failures[0].text,
            incident("Method_call_deserializer_exception", full() ? 1 : start_id(), 0,
                     text_data(short_failure_text(row().short_failure))));
}

TEST_P(ServedRoutine, RefusesAStartRecordShortOfItsFixedArgumentsWithoutSending) {
  // A row with fixed_length 0 accepts any record, so this test has nothing to check for it.
  if (row().fixed_length == 0) {
    GTEST_SKIP() << "every record starts this routine";
  }
  answer_all(0, good_answer());
  const Bytes& record = sample().record;
  // The sample record must hold the fixed arguments, or the cut below would not be shorter than
  // it.
  ASSERT_GE(record.size(), row().fixed_length);
  // With fixed_length 2, a 1-byte record must give 0x13 and send nothing, while the 2-byte record
  // must not be refused.
  EXPECT_EQ(
      start(Bytes(record.begin(), record.begin() + static_cast<long>(row().fixed_length) - 1)),
      0x13);
  EXPECT_TRUE(platform::received_calls().empty());
  EXPECT_EQ(response, Bytes{host_byte});

  EXPECT_NE(start(Bytes(record.begin(), record.begin() + static_cast<long>(row().fixed_length))),
            0x13);
}

TEST_P(ServedRoutine, PassesOnTheCodeOfItsOperationFromAnApplicationError) {
  // Return code 2 marks an application error. The payload bytes are distinct so each operation
  // shows which one it passes on: in the four-method form RequestResults gives 0x31, Start 0x22
  // and Stop 0x24; in the Start and Cancel form Start gives 0x31.
  answer_all(2, {0x31, 0x22, 0x24});
  if (full()) {
    EXPECT_EQ(request_results(), 0x31);
    EXPECT_EQ(start(sample().record), 0x22);
    EXPECT_EQ(stop(), 0x24);
  } else {
    EXPECT_EQ(start(sample().record), 0x31);
  }
  EXPECT_EQ(response, Bytes{host_byte});
  const auto responses = incidents("Method_call_response_rx");
  ASSERT_FALSE(responses.empty());
  EXPECT_NE(responses[0].text.find(text_data("Exception: " + row_facts().error_text())),
            std::string::npos)
      << responses[0].text;
}

// An application error whose code is zero comes back as 0, the same code as success, and still
// appends nothing.
TEST_P(ServedRoutine, PassesOnAnApplicationErrorCodeOfZeroAsItIs) {
  answer_all(2, {0x00, 0x00, 0x00});
  EXPECT_EQ(fetch_result(), 0x00);
  EXPECT_EQ(start(sample().record), 0x00);
  EXPECT_EQ(response, Bytes{host_byte});
}

// In the Start and Cancel form, stop and request_results return 0 without any call reaching the
// platform and without touching the response.
TEST_P(ServedRoutine, StopAndRequestResultsOfTheStartAndCancelFormSendNothing) {
  if (full()) {
    GTEST_SKIP() << "a routine with four methods sends both";
  }
  answer_all(0, good_answer());
  EXPECT_EQ(stop(), 0);
  EXPECT_EQ(request_results(), 0);
  EXPECT_EQ(response, Bytes{host_byte});
  EXPECT_TRUE(platform::received_calls().empty());
}

// Each instance is named by its id in hex, so a failure names the routine.
INSTANTIATE_TEST_SUITE_P(Table, ServedRoutine, ::testing::ValuesIn(served_rids::rows),
                         [](const ::testing::TestParamInfo<Row>& param) {
                           return hex_name(param.param.id);
                         });

// For every id in the plug-in's table, a non-null extension from the factory means the id is
// served. A served id must have exactly one row and an unserved id none. destroy_extension_rid is
// also called with the null result.
TEST(ServedRoutineTable, HoldsOneRowForEveryRoutineTheFactoryServes) {
  diag::test::Loaded_plugin plugin;
  std::uint16_t count = 0;
  const std::uint16_t* table = plugin.get_rid_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    auto* extension = plugin.construct_extension_rid(table[i]);
    const bool is_served = extension != nullptr;
    plugin.destroy_extension_rid(extension);
    const auto rows = std::count_if(served_rids::rows.begin(), served_rids::rows.end(),
                                    [&](const Row& row) { return row.id == table[i]; });
    EXPECT_EQ(rows, is_served ? 1 : 0) << "0x" << hex_name(table[i]);
  }
}

// The host program's demo starts every routine with its sample answer and
// shows the result record.
TEST(ServedRoutineTable, HostDemoRunsEverySampleAnswerToTheGoodRecord) {
  // The demo must exit with 0 and print, for each row, "RID 0x" and the id, then "results  " for
  // the four-method form or "start    " otherwise, then the service, " 0x00 " and the good record
  // in hex.
  const auto result = diag::test::run_command(diag::test::host_command("demo"));
  ASSERT_EQ(result.exit_code, 0);
  for (const Row& row : served_rids::rows) {
    const bool full = facts(false, row.id).kind == diag::test::Kind::routine_full;
    const std::string line = "RID 0x" + hex_name(row.id) + (full ? " results  " : " start    ") +
                             facts(false, row.id).service + " 0x00 " +
                             diag::host::to_hex(bytes_of(row.good_record)) + "\n";
    EXPECT_NE(result.output.find(line), std::string::npos) << line;
  }
}

}  // namespace
