/*
 * Installs, under the State's mutex, a cleanup that logs the cancellation incident through the
 * given logger if the host's call future is not yet ready when the cleanup runs; a null State
 * throws future_errc::no_state.
 */
#include "binding/proxy.hpp"

namespace drim::com::cpp_binding::proxy::detail {

void install_cleanup(const std::shared_ptr<vesk::com::future_detail::State>& state,
                     Rport::Call_future call_future, incidents::Method_call_request_cancelled&& incident,
                     const drim::com::log::Generic_logger* logger) {
  auto holder = std::make_shared<Rport::Call_future>(std::move(call_future));
  std::function<void()> cleanup = [holder, incident = std::move(incident), logger] {
    if (!holder->is_ready()) {
      logger->target->trace(incident);
    }
  };
  if (!state) {
    throw std::future_error(std::future_errc::no_state);
  }
  std::lock_guard<std::mutex> lock(state->mutex);
  std::swap(state->cleanup, cleanup);
  cleanup = nullptr;  // the replaced callback goes while the lock is held
}

}  // namespace drim::com::cpp_binding::proxy::detail
