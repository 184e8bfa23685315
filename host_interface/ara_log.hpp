#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "host_interface/host_import.hpp"

namespace diag::platform {
class Logger_control;
}

// The host's ara::log as the plug-in sees it: loggers with a level threshold
// and streams that each write one message. The host builds the loggers; the
// plug-in only asks them and streams to them.
namespace ara::log {

enum class LogLevel : std::uint8_t {
  kOff = 0,
  kFatal = 1,
  kError = 2,
  kWarn = 3,
  kInfo = 4,
  kDebug = 5,
  kVerbose = 6,
};

class DIAG_HOST_API Logger {
 public:
  Logger(std::string context_id, LogLevel threshold);
  Logger(const Logger&) = delete;
  Logger& operator=(const Logger&) = delete;
  ~Logger();

  // True when a message of this level would be written.
  bool IsLogEnabled(LogLevel level) const noexcept;

 private:
  // The host's own access to the state behind a logger.
  friend class diag::platform::Logger_control;

  // One count of the IsLogEnabled queries, on a cache line of its own.
  struct alignas(64) Query_count {
    std::atomic<std::uint64_t> value{0};
  };
  // Each thread counts its queries in one of these, so that threads asking at
  // the same time do not contend for one counter; the count is their sum.
  static constexpr std::size_t query_stripes = 8;

  std::string context_id_;
  alignas(64) std::atomic<std::uint8_t> threshold_;
  mutable std::array<Query_count, query_stripes> enabled_queries_{};
};

// One message: built by operator<< and written when the stream is destroyed.
class DIAG_HOST_API LogStream {
 public:
  LogStream(LogLevel level, const Logger& logger);
  LogStream(const LogStream&) = delete;
  LogStream& operator=(const LogStream&) = delete;
  ~LogStream();

  LogStream& operator<<(const char* text);

 private:
  LogLevel level_;
  const Logger* logger_;
  std::string text_;
};

}  // namespace ara::log
