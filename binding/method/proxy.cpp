/*
 * Runs the non-template steps of a proxy method call: the availability test, the request buffer
 * that starts with the serialized meta-information, the send through call_method, and the cleanup
 * installed into the promise's State. The header's call operator runs them in that order, and
 * installs the cleanup only after the send returns the host's call future.
 */
#include "binding/method/proxy.hpp"

namespace drim::com::cpp_binding::proxy {

void Method_impl_base::replace_cleanup(
    const std::shared_ptr<vesk::com::future_detail::State>& state, Rport::Call_future call_future,
    incidents::Method_call_request_cancelled&& incident) const {
  auto holder = std::make_shared<Rport::Call_future>(std::move(call_future));
  std::function<void()> cleanup = [holder, incident = std::move(incident),
                                   logger = identity->logger] {
    // A ready future means the host has already answered, so only a call still outstanding when
    // the cleanup runs is logged as cancelled.
    if (!holder->is_ready()) {
      drim::com::log::trace_when_enabled<incidents::Method_call_request_cancelled>(
          *logger->target, [&](const auto& trace) { trace(incident); });
    }
  };
  if (!state) {
    throw std::future_error(std::future_errc::no_state);
  }
  std::lock_guard<std::mutex> lock(state->mutex);
  std::swap(state->cleanup, cleanup);
  cleanup = nullptr;  // the replaced callback goes while the lock is held
}

}  // namespace drim::com::cpp_binding::proxy

namespace drim::com::cpp_binding::proxy::detail {

void require_available(const Rport& port) {
  if (port.port_state->availability.load(std::memory_order_acquire) != Port_state::available) {
    throw Service_not_available_exception();
  }
}

std::shared_ptr<std::vector<std::uint8_t>> request_payload(const Meta_info& meta_info) {
  std::shared_ptr<std::vector<std::uint8_t>> buffer = get_shared_payload(0);
  someip::serialization::Serializer serializer(*buffer);
  serializer.serialize(meta_info, someip::serialization::service_serialization_properties);
  return buffer;
}

Rport::Call_future send_request(Rport& port, std::uint16_t method_id,
                                std::shared_ptr<std::vector<std::uint8_t>> buffer,
                                Rport::Response_handler handler) {
  vesk::com::runtime::Serialized_payload request;
  request.tag = 0;
  // begin and end are taken before the buffer is moved into the request, because after the move
  // the local pointer no longer refers to the bytes.
  request.begin = buffer->data();
  request.end = buffer->data() + buffer->size();
  request.buffer = std::move(buffer);
  return port.call_method(method_id, request, handler);
}

}  // namespace drim::com::cpp_binding::proxy::detail
