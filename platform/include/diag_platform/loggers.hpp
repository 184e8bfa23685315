#pragma once

#include "host_interface/ara_log.hpp"
#include "host_interface/log_target.hpp"

// The two loggers of the runtime stand-in: the binding's logger that
// ara::com::logger() returns (context "COM") and the logger every remote port is
// built with (context "PORT"), so tests can tell which one an incident went to.
namespace diag::platform {

DIAG_HOST_API ara::log::Logger& binding_platform_logger();
DIAG_HOST_API ara::log::Logger& port_platform_logger();
DIAG_HOST_API drim::com::log::Generic_logger& port_logger();

// Sets the threshold of both loggers.
DIAG_HOST_API void set_log_threshold(ara::log::LogLevel threshold);

}  // namespace diag::platform
