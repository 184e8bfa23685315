#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.hpp"
#include "tests/support/sanitized.hpp"

namespace {

using diag::test::Program_result;
using diag::test::run_program;
using diag::test::sanitized;
using ::testing::EndsWith;
using ::testing::StartsWith;

using Arguments = std::vector<std::string>;

// The host program's arguments, split at spaces.
Arguments words(const std::string& text) {
  Arguments arguments;
  std::istringstream in(text);
  for (std::string word; in >> word;) {
    arguments.push_back(word);
  }
  return arguments;
}

Arguments operator+(Arguments first, const Arguments& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Program_result run_host(const Arguments& arguments) {
  return run_program(Arguments{DIAG_HOST_PATH} + arguments, std::chrono::seconds(30));
}

std::string describe(const Arguments& arguments) {
  std::string text;
  for (const auto& argument : arguments) {
    text += (text.empty() ? "'" : " '") +
            (argument.size() > 60
                 ? argument.substr(0, 60) + "...(" + std::to_string(argument.size()) + ")"
                 : argument) +
            "'";
  }
  return text;
}

// The largest argument the kernel passes is 128 KiB with its terminating zero.
constexpr std::size_t largest_argument = 128 * 1024 - 1;

std::string repeated(const std::string& piece, std::size_t count) {
  std::string text;
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) {
    text += piece;
  }
  return text;
}

std::string library_folder() {
  const std::string plugin = DIAG_PLUGIN_PATH;
  return plugin.substr(0, plugin.rfind('/'));
}

struct Refused {
  Arguments arguments;
  int exit_code;
  const char* message;  // part of the one line on standard error
};

// Every refusal ends the program by itself with a message on standard error,
// prints nothing on standard output and never dies of a signal or hangs.
void expect_refused(const Refused& row) {
  const auto result = run_host(row.arguments);
  const std::string where = describe(row.arguments);
  EXPECT_FALSE(result.timed_out) << where;
  EXPECT_EQ(result.signal, 0) << where;
  EXPECT_EQ(result.exit_code, row.exit_code) << where << "\n" << result.errors;
  EXPECT_THAT(result.errors, StartsWith(std::string("diag-host: ") + row.message)) << where;
  EXPECT_EQ(result.output, "") << where;
}

TEST(HostHostileCommandLine, BadArgumentsExitWithTwoAndNameTheFault) {
  const std::string odd_hex(largest_argument - 2, 'a');  // odd: 131069 digits
  const Refused rows[] = {
      // hex: odd, not hex, 0x prefixes, control bytes, huge and odd
      {words("read 0x0102 --answer 0:abc"), 2,
       "bad --answer '0:abc': odd number of hex digits (3)"},
      {words("read 0x0102 --answer 0:zz"), 2,
       "bad --answer '0:zz': 'z' at position 1 is not a hex digit"},
      {words("read 0x0102 --answer 0:0x05"), 2, "bad --answer '0:0x05': 'x' at position 2"},
      {words("start 0x0300 --record 0x"), 2, "bad --record '0x': 'x' at position 2"},
      {words("start 0x0300 --record 0x0a0b0c"), 2, "bad --record '0x0a0b0c': 'x' at position 2"},
      {{"start", "0x0300", "--record", "0a\t0b"},
       2,
       "bad --record '0a?0b': byte 0x09 at position 3"},
      {{"start", "0x0300", "--record", odd_hex},
       2,
       "bad --record 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...' (131069 characters): odd number "
       "of "
       "hex digits (131069)"},
      {{"read", "0x0102", "--answer", "0:" + odd_hex}, 2, "bad --answer '0:aaaa"},
      // answer codes
      {words("read 0x0102 --answer 300"), 2,
       "bad --answer '300': the code is a number from 0 to 255"},
      {words("read 0x0102 --answer :05"), 2, "bad --answer ':05': the code"},
      {words("read 0x0102 --answer -1:05"), 2, "bad --answer '-1:05': the code"},
      {words("read 0x0102 --answer 0x:05"), 2, "bad --answer '0x:05': the code"},
      // identifiers: out of range, signs, spaces, not numbers, not in the tables
      {words("read 0x10000"), 2, "bad identifier '0x10000': a number from 0 to 0xFFFF"},
      {words("read 65536"), 2, "bad identifier '65536'"},
      {words("read -1"), 2, "bad identifier '-1'"},
      {words("read 99999999999"), 2, "bad identifier '99999999999'"},
      {words("read 18446744073709551616"), 2, "bad identifier '18446744073709551616'"},
      {words("read 0x+102"), 2, "bad identifier '0x+102'"},
      {words("read 0x-0"), 2, "bad identifier '0x-0'"},
      {words("read +258"), 2, "bad identifier '+258'"},
      {{"read", " 258"}, 2, "bad identifier ' 258'"},
      {{"read", ""}, 2, "bad identifier ''"},
      {words("read 0x"), 2, "bad identifier '0x'"},
      {words("read 1e3"), 2, "bad identifier '1e3'"},
      {words("read 0x1234"), 2, "0x1234 is not a data identifier of the plug-in"},
      {words("read 0"), 2, "0x0000 is not a data identifier of the plug-in"},
      {words("read 0x0300"), 2, "0x0300 is not a data identifier of the plug-in"},
      {words("start 0x0102"), 2, "0x0102 is not a routine of the plug-in"},
      {words("results 0xFFFF"), 2, "0xFFFF is not a routine of the plug-in"},
      // commands and words
      {{}, 2, "no command given"},
      {words("READ 0x0102"), 2, "unknown command 'READ'"},
      {words("read"), 2, "read needs one identifier"},
      {words("read 0x0102 0x0103"), 2, "unexpected argument '0x0103'"},
      {words("read 0x0102 -x"), 2, "unexpected argument '-x'"},
      {words("list extra"), 2, "unexpected argument 'extra'"},
      // options: unknown, missing values, repeated, conflicting, misplaced
      {words("read 0x0102 --frobnicate"), 2, "unknown option '--frobnicate'"},
      {words("read 0x0102 --"), 2, "unknown option '--'"},
      {words("read 0x0102 --help"), 2, "unknown option '--help'"},
      {words("read 0x0102 --answer"), 2, "--answer needs a value"},
      {words("read 0x0102 --log"), 2, "--log needs a value"},
      {words("--plugin"), 2, "--plugin needs a value"},
      {words("read 0x0102 --instance --no-service"), 2,
       "--instance needs a value, got the option '--no-service'"},
      {words("read 0x0102 --meta --log off"), 2, "--meta needs a value, got the option '--log'"},
      {{"--plugin", "", "list"}, 2, "--plugin needs a path"},
      {words("read 0x0102 --log info --log off"), 2, "--log given twice"},
      {words("read 0x0102 --answer 0:05 --answer 0:06"), 2, "--answer given twice"},
      {words("read 0x0102 --no-service --no-service"), 2, "--no-service given twice"},
      {words("read 0x0102 --meta k=1 --meta k=2"), 2, "--meta key 'k' given twice"},
      {words("read 0x0102 --answer 0:05 --no-answer"), 2,
       "--answer and --no-answer exclude each other"},
      {words("read 0x0102 --record 0a"), 2, "--record does not apply to read"},
      {words("list --record 0a"), 2, "--record does not apply to list"},
      {words("list --log off"), 2, "--log does not apply to list"},
      {words("demo --answer 0:05"), 2, "--answer does not apply to demo"},
      {words("read 0x0102 --cancel-after-ms 600001"), 2,
       "bad --cancel-after-ms '600001': a number from 0 to 600000"},
      {words("read 0x0102 --cancel-after-ms 99999999999999999999"), 2, "bad --cancel-after-ms"},
      {words("read 0x0102 --cancel-after-ms -1"), 2, "bad --cancel-after-ms '-1'"},
      {words("read 0x0102 --cancel-after-ms 1.5"), 2, "bad --cancel-after-ms '1.5'"},
      {words("read 0x0102 --log bogus"), 2, "unknown log level 'bogus' (off, fatal, error"},
      {words("read 0x0102 --log DEBUG"), 2, "unknown log level 'DEBUG'"},
      {{"read", "0x0102", "--log", ""}, 2, "unknown log level ''"},
      {words("read 0x0102 --meta novalue"), 2, "--meta needs KEY=VALUE, got 'novalue'"},
      {words("read 0x0102 --meta =v"), 2, "--meta needs KEY=VALUE, got '=v'"},
  };
  for (const auto& row : rows) {
    expect_refused(row);
  }
}

TEST(HostHostileCommandLine, PluginThatCannotBeLoadedExitsWithOne) {
  const std::string text_file = std::string(DIAG_SOURCE_DIR) + "/README.md";
  const Refused rows[] = {
      {{"--plugin", text_file, "list"}, 1, "cannot load plug-in"},
      {{"--plugin", text_file, "read", "0x0102"}, 1, "cannot load plug-in"},
      {{"--plugin", DIAG_SOURCE_DIR, "list"}, 1, "cannot load plug-in"},
      {{"--plugin", "/nonexistent/libnothing.so", "demo"}, 1, "cannot load plug-in"},
      {{"--plugin", library_folder() + "/libdiag_partial_plugin.so", "list"},
       1,
       "plug-in lacks the entry point destroy_extension_did"},
  };
  for (const auto& row : rows) {
    expect_refused(row);
  }
  // Bad arguments are found before the plug-in is loaded.
  expect_refused({{"--plugin", text_file, "read", "0x10000"}, 2, "bad identifier"});
}

TEST(HostHostileCommandLine, HugeRecordsAndAnswersRunToTheResult) {
  // Routine 0x0300 takes three bytes from its record and leaves the rest.
  const std::string record = repeated("ab", largest_argument / 2);
  // 0x0401: a 1-byte array, then a byte vector of 0xFFF0 bytes, each behind
  // its length; the answer fills one argument.
  const std::string vector_bytes = repeated("5a", 0xFFF0);
  const std::string answer =
      "0:00000001"
      "07"
      "0000fff0" +
      vector_bytes;
  struct Case {
    Arguments arguments;
    std::string call_line;  // the start of the CALL line
    std::string result_line;
  };
  const Case cases[] = {
      {{"start", "0x0300", "--log", "off", "--record", record},
       "CALL 2 0000000000000003ababab\n",
       "RESULT 0x00 -\n"},
      {{"read", "0x0401", "--log", "off", "--answer", answer},
       "CALL 1 00000000\n",
       "RESULT 0x00 07" + vector_bytes + "\n"},
      // vector lengths beyond the payload
      {words("read 0x0401 --log off --answer 0:0000000107ffffffff"), "CALL 1 00000000\n",
       "RESULT 0x10 -\n"},
      {words("read 0x0401 --log off --answer 0:00000001077fffffff5a"), "CALL 1 00000000\n",
       "RESULT 0x10 -\n"},
      {words("read 0x0401 --log off --answer 0:ffffffff07"), "CALL 1 00000000\n",
       "RESULT 0x10 -\n"},
      {{"read", "0x0102", "--log", "off", "--meta", "k=" + repeated("v", largest_argument - 2)},
       "CALL 1 ",
       "RESULT 0x00 05\n"},
  };
  for (const auto& c : cases) {
    const auto result = run_host(c.arguments);
    const std::string where = describe(c.arguments);
    EXPECT_FALSE(result.timed_out) << where;
    EXPECT_EQ(result.signal, 0) << where;
    EXPECT_EQ(result.exit_code, 0) << where << "\n" << result.errors;
    EXPECT_THAT(result.output, StartsWith(c.call_line)) << where;
    EXPECT_THAT(result.output, EndsWith(c.result_line)) << where;
  }
}

TEST(HostHostileCommandLine, ManyMetaEntriesAllReachTheCall) {
  Arguments arguments = words("read 0x0102 --log off");
  for (int i = 0; i < 2000; ++i) {
    arguments.push_back("--meta");
    arguments.push_back("key" + std::to_string(i) + "=value");
  }
  const auto result = run_host(arguments);
  EXPECT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_THAT(result.output, StartsWith("CALL 1 "));
  EXPECT_THAT(result.output, EndsWith("RESULT 0x00 05\n"));
}

// An extension forgets a cancel that comes before its operation began, so a
// host that cancelled on a timer alone could leave a call waiting for ever
// (with --cancel-after-ms 0 about one run in fifty hung). The Cancel call (0)
// must follow the Read call (1): a cancel sent first is the fault, hang or not.
// No new run starts once the runs' time is spent, so that the test ends well
// within its limit however slow the machine or the build (50 runs take about
// 2 s on an idle core, 40 s under ASan on a loaded one); a run that hangs fails
// it by its own limit, far above a slow run's length.
TEST(HostHostileCommandLine, ImmediateCancelAlwaysEndsTheRequest) {
  using Clock = std::chrono::steady_clock;
  constexpr int runs = 50;
  constexpr auto time_for_runs = std::chrono::seconds(45);
  // Under a sanitizer a run of the host takes ten to twenty times as long (the
  // runtime's start, the plug-in's load, the leak check at the end).
  constexpr auto run_limit = std::chrono::seconds(sanitized ? 30 : 10);
  const auto stop_starting = Clock::now() + time_for_runs;
  int run = 0;
  for (; run < runs && Clock::now() < stop_starting; ++run) {
    const auto result = run_program(
        Arguments{DIAG_HOST_PATH} + words("read 0x0102 --no-answer --cancel-after-ms 0 --log off"),
        run_limit);
    ASSERT_FALSE(result.timed_out) << "run " << run;
    ASSERT_EQ(result.exit_code, 0) << "run " << run << "\n" << result.errors;
    ASSERT_EQ(result.output, "CALL 1 00000000\nCALL 0 00000000\nCANCEL true\nRESULT 0x00 -\n")
        << "run " << run;
  }
  RecordProperty("runs", run);
}

// An empty --record is a record too: it is sent as given, not replaced by the
// sample record a start without --record sends.
TEST(HostHostileCommandLine, ExplicitEmptyRecordIsSentAsGiven) {
  const auto empty = run_host({"start", "0x0300", "--log", "off", "--record", ""});
  EXPECT_EQ(empty.exit_code, 0);
  EXPECT_EQ(empty.output, "RESULT 0x13 -\n");
  const auto sample = run_host(words("start 0x0300 --log off"));
  EXPECT_EQ(sample.output, "CALL 2 00000000000000030a0b0c\nRESULT 0x00 -\n");
}

}  // namespace
