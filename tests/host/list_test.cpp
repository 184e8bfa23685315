/*
 * Runs the host program's list command through a shell and checks its printed table and exit
 * codes. It expects one version line, then a DID line for every data identifier and a RID line for
 * every routine, each group numbered from 1. Bad input exits with 2 and an unloadable plug-in with
 * 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_command.hpp"

namespace {

using diag::test::host_command;
using diag::test::run_command;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// getline drops the final newline, so output ending in one gives no empty last line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

TEST(HostList, PrintsVersionThenEveryTableEntry) {
  const auto result = run_command(host_command("list"));
  ASSERT_EQ(result.exit_code, 0);
  const auto lines = lines_of(result.output);
  // One version line, 102 DID lines and 26 RID lines make 129 in all, so lines[102] is the last
  // DID and lines[103] the first RID.
  ASSERT_EQ(lines.size(), 1U + 102U + 26U);
  EXPECT_EQ(lines[0], "generator_version KSN_UBR-1.4.8-KOBA1-TQ3-040_2");
  EXPECT_THAT(lines[1], StartsWith("DID 1 0x0401 "));
  EXPECT_THAT(lines[102], StartsWith("DID 102 0xF1B3 "));
  EXPECT_THAT(lines[103], StartsWith("RID 1 0x0366 "));
  EXPECT_THAT(lines[128], StartsWith("RID 26 0x0300 "));
}

TEST(HostList, ExitCodesForBadInput) {
  EXPECT_EQ(run_command(host_command("frobnicate")).exit_code, 2);
  EXPECT_EQ(run_command(host_command("--bogus list")).exit_code, 2);
  EXPECT_EQ(run_command(host_command("")).exit_code, 2);
  // A missing plug-in file is a load failure (1), not an argument error (2).
  EXPECT_EQ(run_command(host_command("--plugin /nonexistent/libnothing.so list")).exit_code, 1);
}

TEST(HostList, PluginWithoutEntryPointsNamesTheSymbol) {
  // The platform library loads fine but exports none of the entry points.
  const std::string platform = std::string(DIAG_PLUGIN_PATH);
  const std::string other = platform.substr(0, platform.rfind('/')) + "/libdiag_platform.so";
  // 2>&1 joins standard error into the captured output, where the host names an entry point it
  // cannot find.
  const auto result =
      run_command(std::string("'") + DIAG_HOST_PATH + "' --plugin '" + other + "' list 2>&1");
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_THAT(result.output, HasSubstr("get_did_info"));
}

}  // namespace
