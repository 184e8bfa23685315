#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "runtime_parts.hpp"

namespace diag::platform {

namespace {

struct Forced_overrun {
  std::mutex mutex;
  std::optional<std::uint64_t> value;
};

Forced_overrun& forced_overrun() {
  static Forced_overrun forced;
  return forced;
}

std::optional<std::uint64_t> forced_value() {
  auto& forced = forced_overrun();
  std::lock_guard<std::mutex> lock(forced.mutex);
  return forced.value;
}

}  // namespace

void force_deadline_overrun(std::optional<std::uint64_t> value) {
  auto& forced = forced_overrun();
  std::lock_guard<std::mutex> lock(forced.mutex);
  forced.value = value;
}

namespace detail {

void reset_deadline() { force_deadline_overrun(std::nullopt); }

}  // namespace detail

}  // namespace diag::platform

namespace drim::com {

// The guard measures in milliseconds on the steady clock, from construction to
// destruction, and reports from its destructor only: so it never calls the
// callback once the destructor has returned.
Deadline_guard::Deadline_guard(const std::uint64_t& threshold,
                               std::function<void(std::uint64_t)> on_deadline)
    : threshold_(threshold),
      on_deadline_(std::move(on_deadline)),
      start_(std::chrono::steady_clock::now()) {}

Deadline_guard::~Deadline_guard() {
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start_);
  const auto elapsed_ms = static_cast<std::uint64_t>(elapsed.count());
  try {
    const std::optional<std::uint64_t> forced = diag::platform::forced_value();
    if (!on_deadline_) {
      return;
    }
    if (forced) {
      on_deadline_(*forced);
    } else if (elapsed_ms > threshold_) {
      on_deadline_(elapsed_ms);
    }
  } catch (...) {
    // A failing report must not leave a destructor.
  }
}

}  // namespace drim::com
