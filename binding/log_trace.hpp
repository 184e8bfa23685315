#pragma once

#include <string>
#include <utility>

#include "binding/incidents.hpp"
#include "binding/log_message.hpp"
#include "host_interface/log_target.hpp"

namespace drim::com::log::target {

// One incident becomes one message: {"1_incident": record, "2_data": extra data}
// with "2_data" only when there is extra data. The enabled test comes first, so
// an incident whose level is off builds nothing. A message that cannot be built
// is dropped; logging never throws into the emitter. Messages are built in
// locals of this call and written without a lock: the platform logger accepts
// concurrent messages.
template <typename Incident, typename... Args>
void Dlt::trace(const Incident& incident, Args&&... args) const noexcept {
  constexpr ara::log::LogLevel level = Incident::level;
  if (!is_log_enabled(level)) {
    return;
  }

  std::string text;
  try {
    Message message(incident);
    (message.add(args), ...);
    text = message.dump();
  } catch (...) {
    text.clear();
  }

  // An empty text writes nothing.
  if constexpr (level == ara::log::LogLevel::kInfo) {
    trace_impl_info(text);
  } else {
    trace_impl(text, level);
  }
}

}  // namespace drim::com::log::target
