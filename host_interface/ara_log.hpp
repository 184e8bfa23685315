#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "foundation/host_import.hpp"

// Stand-in for the platform's ara::log: loggers with a level threshold and
// streams that each write one message to the process-wide log sink.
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

  const std::string& context_id() const noexcept { return context_id_; }
  void set_threshold(LogLevel threshold) noexcept;
  LogLevel threshold() const noexcept;
  // How often IsLogEnabled was asked since the last reset.
  std::uint64_t enabled_queries() const noexcept;
  void reset_enabled_queries() noexcept;

 private:
  std::string context_id_;
  std::atomic<std::uint8_t> threshold_;
  mutable std::atomic<std::uint64_t> enabled_queries_{0};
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
