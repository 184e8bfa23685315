#pragma once

// The parts of the communication-runtime stand-in bring themselves back to
// their defaults through these; reset_runtime() calls them in order.
namespace diag::platform::detail {

// Stops the responder thread and drops held and queued answers (their handlers
// are destroyed unrun), then restores the default answers, modes and availability.
void reset_service();
// Joins the workers and starts the default two again; the pool is running.
void reset_pool();
// Clears the find records and scripts; live subscriptions stay.
void reset_finder();
// No forced deadline overrun.
void reset_deadline();

}  // namespace diag::platform::detail
