#pragma once

#include <string>
#include <utility>
#include <vector>

#include "diag_platform/loggers.hpp"
#include "host_interface/ara_log.hpp"
#include "host_interface/log_target.hpp"

namespace diag::test {

// A log target of the host's own making, recording what the library asks it
// and hands it; it lets through the levels up to its threshold.
class Recording_target final : public drim::com::log::target::Dlt {
 public:
  explicit Recording_target(ara::log::LogLevel threshold)
      : Dlt(diag::platform::port_platform_logger()), threshold_(threshold) {}

  bool is_log_enabled(ara::log::LogLevel level) const override {
    asked.push_back(level);
    return level <= threshold_;
  }
  void trace_impl(const std::string& text, ara::log::LogLevel level) const override {
    written.emplace_back(text, level);
  }

  mutable std::vector<ara::log::LogLevel> asked;
  mutable std::vector<std::pair<std::string, ara::log::LogLevel>> written;

 private:
  ara::log::LogLevel threshold_;
};

}  // namespace diag::test
