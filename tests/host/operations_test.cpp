/*
 * Runs the host program through a shell with read, start, results, stop and demo commands and
 * checks what it prints. That is a CALL line with the request in hex, LOG lines filtered by --log,
 * and a RESULT line with the response code and the payload in hex (or - for none), which must come
 * last. The scripted answers --answer CODE:HEX, --no-answer and --no-service set what the plug-in
 * gets back, so each outcome is fixed. Argument errors exit with 2.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_command.hpp"

namespace {

using diag::test::host_command;
using diag::test::run_command;
using ::testing::ContainsRegex;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(HostOperations, ReadPrintsTheCallTheLogAndTheResultLast) {
  const auto result = run_command(host_command("read 0x0102 --meta k=v"));
  ASSERT_EQ(result.exit_code, 0);
  // The exact CALL line fixes how the meta entry k=v appears in the request record.
  EXPECT_THAT(result.output, HasSubstr("CALL 1 0000000a000000016b0000000176\n"));
  EXPECT_THAT(result.output,
              HasSubstr("LOG debug {\"1_incident\":{\"1_id\":\"Method_call_request_tx\""));
  EXPECT_THAT(result.output, EndsWith("RESULT 0x00 05\n"));
}

TEST(HostOperations, ResultLinesForScriptedAnswers) {
  struct Case {
    const char* arguments;
    const char* last_line;
  };
  // A two-byte record is shorter than the three bytes routine 0x0300 reads, so it gives 0x13; the
  // answer code 0x82 and a missing service both end in 0x10.
  const Case cases[] = {
      {"read 0x0102 --answer 0:07ffff --log off", "RESULT 0x00 07\n"},
      {"read 0x0102 --answer 2:22 --log off", "RESULT 0x22 -\n"},
      {"read 0x0102 --answer 0x82 --log off", "RESULT 0x10 -\n"},
      {"read 0x0102 --no-service --log off", "RESULT 0x10 -\n"},
      {"start 0x0300 --record 0a0b --log off", "RESULT 0x13 -\n"},
      {"start 0x0300 --record 0a0b0c --log off", "RESULT 0x00 -\n"},
      {"results 0x0300 --answer 0:5a --log off", "RESULT 0x00 5a\n"},
      {"stop 0x0301 --answer 2:112233 --log off", "RESULT 0x33 -\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_command(host_command(c.arguments));
    // EXPECT rather than ASSERT, so every case runs and each failure names its arguments.
    EXPECT_EQ(result.exit_code, 0) << c.arguments;
    EXPECT_THAT(result.output, EndsWith(c.last_line)) << c.arguments;
  }
}

TEST(HostOperations, NoAnswerIsCancelled) {
  // With nothing answered, the host cancels after 5 ms; the request then ends positive with no
  // payload.
  const auto result =
      run_command(host_command("read 0x0102 --no-answer --cancel-after-ms 5 --log info"));
  ASSERT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.output, HasSubstr("CANCEL true\n"));
  EXPECT_THAT(result.output, HasSubstr("Method_call_request_cancelled"));
  EXPECT_THAT(result.output, EndsWith("RESULT 0x00 -\n"));
}

TEST(HostOperations, LogThresholdFiltersMessages) {
  const auto result = run_command(host_command("read 0x0102 --log info"));
  ASSERT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.output, HasSubstr("LOG info "));
  // The info level lets info messages through but stops the more detailed debug ones.
  EXPECT_THAT(result.output, Not(HasSubstr("LOG debug ")));
  const auto silent = run_command(host_command("read 0x0102 --log off"));
  EXPECT_THAT(silent.output, Not(HasSubstr("LOG ")));
}

TEST(HostOperations, BadArgumentsExitWithTwo) {
  const char* cases[] = {
      "read",                        // no identifier
      "read 0x1234",                 // not a data identifier of the plug-in
      "read 0x0300",                 // a routine given to read
      "start 0x0102",                // a data identifier given to start
      "read 0x0102 --answer 0:abc",  // odd hex
      "read 0x0102 --answer 0:zz",   // bad hex
      "read 0x0102 --answer 300",    // code too large
      "read 0x0102 --log loud",      // unknown level
      "read 0x0102 --frobnicate",    // unknown option
      "start 0x0300 --record 0x",    // bad record hex
      "read 0x0102 --meta novalue",  // meta without '='
  };
  // Only the exit code is checked here.
  for (const char* arguments : cases) {
    EXPECT_EQ(run_command(host_command(arguments)).exit_code, 2) << arguments;
  }
}

TEST(HostOperations, DemoRunsEveryServedIdentifierWithItsSample) {
  const auto result = run_command(host_command("demo"));
  ASSERT_EQ(result.exit_code, 0);
  EXPECT_THAT(result.output,
              HasSubstr("DID 0x0102 read     DataIdentifier_BasicSettingsStatus 0x00 05\n"));
  EXPECT_THAT(
      result.output,
      HasSubstr("RID 0x0300 results  RoutineService_HvlmResetChargingStatistics 0x00 07\n"));
  // The summary must be the last line and must count no negative answers; the other counts vary,
  // so they are matched as any digits.
  EXPECT_THAT(result.output,
              ContainsRegex("demo: [0-9]+ requests, [0-9]+ positive, 0 negative\n$"));
}

}  // namespace
