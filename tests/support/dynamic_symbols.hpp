#pragma once

#include <cstdio>
#include <set>
#include <string>

namespace diag::test {

// The names `nm <options> --format=posix` lists for a library, without their
// version suffixes ("@GLIBC_2.2.5"); empty when nm cannot be run.
inline std::set<std::string> dynamic_symbols(const std::string& options,
                                             const std::string& library) {
  const std::string command = "nm " + options + " --format=posix '" + library + "'";
  std::set<std::string> names;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return names;
  }
  char line[1024];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const std::string text(line);
    const std::string name = text.substr(0, text.find(' '));
    names.insert(name.substr(0, name.find('@')));
  }
  pclose(pipe);
  return names;
}

}  // namespace diag::test
