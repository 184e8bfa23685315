/*
 * Builds both loggers lazily in one function-local static. Each is an ara::log::Logger that starts
 * at kVerbose, wrapped by a Dlt target, which a Generic_logger then wraps. set_log_threshold
 * changes both thresholds.
 */
#include "diag_platform/loggers.hpp"

#include "diag_platform/logger_control.hpp"
#include "host_interface/host_runtime.hpp"

namespace drim::com::log {
target::Dlt::~Dlt() = default;
Generic_logger::~Generic_logger() = default;
}  // namespace drim::com::log

namespace diag::platform {

namespace {

// Member order matters: each target is built from a logger declared above it, and each
// Generic_logger from a target's address.
struct Logger_set {
  ara::log::Logger binding_logger{"COM", ara::log::LogLevel::kVerbose};
  ara::log::Logger port_logger{"PORT", ara::log::LogLevel::kVerbose};
  drim::com::log::target::Dlt binding_target{binding_logger};
  drim::com::log::target::Dlt port_target{port_logger};
  drim::com::log::Generic_logger binding{&binding_target};
  drim::com::log::Generic_logger port{&port_target};
};

Logger_set& loggers() {
  static Logger_set set;
  return set;
}

}  // namespace

ara::log::Logger& binding_platform_logger() { return loggers().binding_logger; }
ara::log::Logger& port_platform_logger() { return loggers().port_logger; }
drim::com::log::Generic_logger& port_logger() { return loggers().port; }

void set_log_threshold(ara::log::LogLevel threshold) {
  Logger_control::set_threshold(loggers().binding_logger, threshold);
  Logger_control::set_threshold(loggers().port_logger, threshold);
}

}  // namespace diag::platform

namespace ara::com {
drim::com::log::Generic_logger& logger() { return diag::platform::loggers().binding; }
}  // namespace ara::com
