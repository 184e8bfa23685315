#pragma once

#include <cstdio>
#include <set>
#include <stdexcept>
#include <string>

namespace diag::test {

// The names `nm <options> --format=posix` lists for a library, without their
// version suffixes ("@GLIBC_2.2.5"). Throws when nm cannot be run or fails, so
// a check over the names never passes on a list that was never read.
inline std::set<std::string> dynamic_symbols(const std::string& options,
                                             const std::string& library) {
  const std::string command = "nm " + options + " --format=posix '" + library + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    throw std::runtime_error("cannot run: " + command);
  }
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text(line);
    const std::string name = text.substr(0, text.find(' '));
    names.insert(name.substr(0, name.find('@')));
  }
  if (pclose(pipe) != 0) {
    throw std::runtime_error("failed: " + command);
  }
  return names;
}

}  // namespace diag::test
