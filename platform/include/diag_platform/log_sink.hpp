#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host_interface/ara_log.hpp"

// Controls of the log stand-in for tests and the host program.
namespace diag::platform {

struct Log_record {
  std::string context_id;
  ara::log::LogLevel level;
  std::string text;
};

// Every message written through an ara::log::LogStream, in the order written.
class DIAG_HOST_API Log_sink {
 public:
  using Observer = std::function<void(const Log_record&)>;

  static std::vector<Log_record> records();
  static void clear();
  // Called under the sink's lock for every message, so the observer sees the
  // messages in the order they were written; it must not log itself.
  static void set_observer(Observer observer);
  static void write(Log_record record);
};

const char* level_name(ara::log::LogLevel level) noexcept;

}  // namespace diag::platform
