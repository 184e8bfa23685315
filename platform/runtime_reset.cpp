#include "diag_platform/runtime_control.hpp"
#include "runtime_parts.hpp"

namespace diag::platform {

// The service goes first: its responder thread and held calls may still hold
// library handlers whose promises wake strand tasks on the pool.
void reset_runtime() {
  detail::reset_service();
  detail::reset_pool();
  detail::reset_finder();
  detail::reset_deadline();
}

}  // namespace diag::platform
