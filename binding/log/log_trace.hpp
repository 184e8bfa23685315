#pragma once

#include <string>
#include <utility>

#include "binding/log/incidents.hpp"
#include "binding/log/log_message.hpp"
#include "host_interface/log_target.hpp"

namespace drim::com::log {

namespace detail {

// Builds the message of one incident whose level is on and writes it. A
// message that cannot be built is dropped; logging never throws into the
// emitter. Messages are built in locals of this call and written without a
// lock: the platform logger accepts concurrent messages.
template <typename Incident, typename... Args>
void write_incident(const target::Dlt& target, const Incident& incident, Args&&... args) noexcept {
  constexpr ara::log::LogLevel level = Incident::level;
  std::string text;
  try {
    Message message(incident);
    (message.add(args), ...);
    message.dump(text);
  } catch (...) {
    text.clear();
  }

  // An empty text writes nothing.
  if constexpr (level == ara::log::LogLevel::kInfo) {
    target.trace_impl_info(text);
  } else {
    target.trace_impl(text, level);
  }
}

}  // namespace detail

// Writes incidents of one type to a target that has already found their level
// on: what Dlt::trace does after its test.
template <typename Incident>
class Enabled_trace {
 public:
  explicit Enabled_trace(const target::Dlt& target) noexcept : target_(&target) {}

  template <typename... Args>
  void operator()(const Incident& incident, Args&&... args) const noexcept {
    detail::write_incident(*target_, incident, std::forward<Args>(args)...);
  }

 private:
  const target::Dlt* target_;
};

// Tests the level of Incident once and, only when it is on, calls
// emit(Enabled_trace<Incident>): below the level neither the incident nor any
// text of its data is built. What emit throws while it builds them reaches the
// caller, as when they are built before a call to Dlt::trace.
template <typename Incident, typename Emit>
void trace_when_enabled(const target::Dlt& target, Emit&& emit) {
  if (target.is_log_enabled(Incident::level)) {
    std::forward<Emit>(emit)(Enabled_trace<Incident>(target));
  }
}

}  // namespace drim::com::log

namespace drim::com::log::target {

// One incident becomes one message: {"1_incident": record, "2_data": extra data}
// with "2_data" only when there is extra data. The enabled test comes first, so
// an incident whose level is off writes nothing; an emitter that would build
// the incident or its data only to have them dropped uses trace_when_enabled.
template <typename Incident, typename... Args>
void Dlt::trace(const Incident& incident, Args&&... args) const noexcept {
  if (!is_log_enabled(Incident::level)) {
    return;
  }
  detail::write_incident(*this, incident, std::forward<Args>(args)...);
}

}  // namespace drim::com::log::target
