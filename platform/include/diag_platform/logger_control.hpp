#pragma once

#include <cstdint>
#include <string>

#include "host_interface/ara_log.hpp"

// Controls of the log stand-in's loggers, for the stand-in itself, tests and
// the host program. The plug-in never sees them: it only asks a logger whether
// a level is enabled and streams messages to it.
namespace diag::platform {

class DIAG_HOST_API Logger_control {
 public:
  static const std::string& context_id(const ara::log::Logger& logger) noexcept;
  static void set_threshold(ara::log::Logger& logger, ara::log::LogLevel threshold) noexcept;
  static ara::log::LogLevel threshold(const ara::log::Logger& logger) noexcept;
  // How often IsLogEnabled was asked since the last reset.
  static std::uint64_t enabled_queries(const ara::log::Logger& logger) noexcept;
  static void reset_enabled_queries(const ara::log::Logger& logger) noexcept;
};

}  // namespace diag::platform
