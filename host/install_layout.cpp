/*
 * Finds a path relative to the folder that holds the running program's folder, found through
 * /proc/self/exe. It falls back to the given default when that path cannot be read or has too few
 * folders.
 */
#include "host/install_layout.hpp"

#include <unistd.h>

#include <array>

namespace diag::host {

std::string beside_program(const std::string& relative, const std::string& otherwise) {
  std::array<char, 4096> buffer{};
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink adds no terminating zero. A length that fills the buffer may be cut short, so it is
  // treated as unreadable.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
    return otherwise;  // unreadable, or cut to the buffer
  }
  const std::string program(buffer.data(), static_cast<std::size_t>(length));
  const auto program_folder = program.rfind('/');
  if (program_folder == std::string::npos || program_folder == 0) {
    return otherwise;
  }
  // This finds the slash before the program's folder. For "/opt/x/bin/diag-host" the result is
  // "/opt/x/" plus relative. For "/bin/prog" it is "/" plus relative.
  const auto prefix = program.rfind('/', program_folder - 1);
  if (prefix == std::string::npos) {
    return otherwise;
  }
  return program.substr(0, prefix + 1) + relative;
}

}  // namespace diag::host
