#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace diag::test {

struct Command_result {
  int exit_code;
  std::string output;  // standard output only
};

// Runs a shell command and collects its standard output and exit code.
inline Command_result run_command(const std::string& command) {
  Command_result result{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    result.output.append(buffer, n);
  }
  const int status = pclose(pipe);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

inline std::string host_command(const std::string& arguments) {
  return std::string("'") + DIAG_HOST_PATH + "' " + arguments + " 2>/dev/null";
}

}  // namespace diag::test
