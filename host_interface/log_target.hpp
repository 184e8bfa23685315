#pragma once

#include <string>

#include "host_interface/ara_log.hpp"
#include "host_interface/host_import.hpp"

// The host's logger objects. A Generic_logger's log target writes every text as
// one ara::log message; the host builds both, the library only reads `target`.
namespace drim::com::log {

namespace target {

class DIAG_HOST_API Dlt {
 public:
  explicit Dlt(const ara::log::Logger& platform_logger) noexcept : logger(&platform_logger) {}
  Dlt(const Dlt&) = delete;
  Dlt& operator=(const Dlt&) = delete;
  virtual ~Dlt();

  virtual bool is_log_enabled(ara::log::LogLevel level) const {
    return logger->IsLogEnabled(level);
  }

  // Writes one text as one message; an empty text writes nothing. Levels other
  // than fatal, error, warn, info and verbose are written at debug.
  virtual void trace_impl(const std::string& text, ara::log::LogLevel level) const {
    if (text.empty()) {
      return;
    }
    ara::log::LogStream stream(map_level(level), *logger);
    stream << text.c_str();
  }

  void trace_impl_info(const std::string& text) const {
    trace_impl(text, ara::log::LogLevel::kInfo);
  }

  // Builds and writes the message of one incident with its extra data; defined
  // in binding/log/log_trace.hpp.
  template <typename Incident, typename... Args>
  void trace(const Incident& incident, Args&&... args) const noexcept;

  static ara::log::LogLevel map_level(ara::log::LogLevel level) noexcept {
    switch (level) {
      case ara::log::LogLevel::kFatal:
      case ara::log::LogLevel::kError:
      case ara::log::LogLevel::kWarn:
      case ara::log::LogLevel::kInfo:
      case ara::log::LogLevel::kVerbose:
        return level;
      default:
        return ara::log::LogLevel::kDebug;
    }
  }

  const ara::log::Logger* logger;
};

}  // namespace target

class DIAG_HOST_API Generic_logger {
 public:
  explicit Generic_logger(target::Dlt* log_target) noexcept : target(log_target) {}
  Generic_logger(const Generic_logger&) = delete;
  Generic_logger& operator=(const Generic_logger&) = delete;
  virtual ~Generic_logger();

  target::Dlt* target;
};

}  // namespace drim::com::log
