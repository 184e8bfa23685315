#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <utility>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/logger_control.hpp"
#include "host_interface/ara_log.hpp"

namespace {

struct Sink_state {
  std::mutex mutex;
  std::vector<diag::platform::Log_record> records;
  diag::platform::Log_sink::Observer observer;
};

Sink_state& sink_state() {
  static Sink_state state;
  return state;
}

}  // namespace

namespace ara::log {

Logger::Logger(std::string context_id, LogLevel threshold)
    : context_id_(std::move(context_id)), threshold_(static_cast<std::uint8_t>(threshold)) {}

Logger::~Logger() = default;

bool Logger::IsLogEnabled(LogLevel level) const noexcept {
  // Threads take the stripes in turn, the first one they ask from.
  static std::atomic<std::size_t> next_stripe{0};
  // The thread_local is shared by every logger, so each thread keeps one stripe for all of them.
  // The n-th thread to ask uses stripe n modulo query_stripes.
  thread_local const std::size_t stripe =
      next_stripe.fetch_add(1, std::memory_order_relaxed) % query_stripes;
  enabled_queries_[stripe].value.fetch_add(1, std::memory_order_relaxed);
  const auto value = static_cast<std::uint8_t>(level);
  // A level of value 0 is never enabled. Any other level is enabled when its value is at most the
  // threshold's: a threshold of value 4 enables values 1 to 4.
  return value != 0 && value <= threshold_.load(std::memory_order_relaxed);
}

LogStream::LogStream(LogLevel level, const Logger& logger) : level_(level), logger_(&logger) {}

LogStream& LogStream::operator<<(const char* text) {
  if (text != nullptr) {
    text_ += text;
  }
  return *this;
}

// Reads the threshold directly rather than calling IsLogEnabled, so a streamed message does not
// raise the query count. A message whose level is not enabled is dropped here.
LogStream::~LogStream() {
  const auto value = static_cast<std::uint8_t>(level_);
  if (value == 0 ||
      value > static_cast<std::uint8_t>(diag::platform::Logger_control::threshold(*logger_))) {
    return;
  }
  try {
    diag::platform::Log_sink::write(
        {diag::platform::Logger_control::context_id(*logger_), level_, std::move(text_)});
  } catch (...) {
    // A message that cannot be stored is lost; a log stream never throws.
  }
}

}  // namespace ara::log

namespace diag::platform {

const std::string& Logger_control::context_id(const ara::log::Logger& logger) noexcept {
  return logger.context_id_;
}

void Logger_control::set_threshold(ara::log::Logger& logger,
                                   ara::log::LogLevel threshold) noexcept {
  logger.threshold_.store(static_cast<std::uint8_t>(threshold), std::memory_order_relaxed);
}

ara::log::LogLevel Logger_control::threshold(const ara::log::Logger& logger) noexcept {
  return static_cast<ara::log::LogLevel>(logger.threshold_.load(std::memory_order_relaxed));
}

// Adds the stripes one at a time, so while other threads are counting the sum is not a single
// snapshot.
std::uint64_t Logger_control::enabled_queries(const ara::log::Logger& logger) noexcept {
  std::uint64_t queries = 0;
  for (const auto& count : logger.enabled_queries_) {
    queries += count.value.load(std::memory_order_relaxed);
  }
  return queries;
}

void Logger_control::reset_enabled_queries(const ara::log::Logger& logger) noexcept {
  for (auto& count : logger.enabled_queries_) {
    count.value.store(0, std::memory_order_relaxed);
  }
}

std::vector<Log_record> Log_sink::records() {
  auto& state = sink_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.records;
}

void Log_sink::clear() {
  auto& state = sink_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.records.clear();
}

void Log_sink::set_observer(Observer observer) {
  auto& state = sink_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.observer = std::move(observer);
}

void Log_sink::write(Log_record record) {
  auto& state = sink_state();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The observer runs under the sink's mutex before the record is stored. An observer that logs
  // would try to take this same mutex again.
  if (state.observer) {
    state.observer(record);
  }
  state.records.push_back(std::move(record));
}

const char* level_name(ara::log::LogLevel level) noexcept {
  switch (level) {
    case ara::log::LogLevel::kOff:
      return "off";
    case ara::log::LogLevel::kFatal:
      return "fatal";
    case ara::log::LogLevel::kError:
      return "error";
    case ara::log::LogLevel::kWarn:
      return "warn";
    case ara::log::LogLevel::kInfo:
      return "info";
    case ara::log::LogLevel::kDebug:
      return "debug";
    case ara::log::LogLevel::kVerbose:
      return "verbose";
  }
  // Reached for any value outside the enumerators, such as a level cast from a byte.
  return "unknown";
}

}  // namespace diag::platform
