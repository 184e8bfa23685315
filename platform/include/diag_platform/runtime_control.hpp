#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host_interface/host_runtime.hpp"

// Controls of the communication-runtime stand-in, for tests and the host
// program. Every control is thread-safe; reset_runtime() brings all of them
// back to their defaults.
namespace diag::platform {

// ---- Thread pool -----------------------------------------------------------

enum class Pool_mode {
  workers,  // worker threads run the queued tasks (default: 2 workers)
  manual,   // nothing runs until run_pending_tasks() is called
};

// Stops and joins the current workers (tasks still queued are kept) and
// continues in the given mode. The pool is running afterwards.
DIAG_HOST_API void set_pool_mode(Pool_mode mode, unsigned workers = 2);
// Manual mode: runs queued pool tasks on the calling thread until the queue is
// empty, including tasks queued meanwhile. Returns how many ran.
DIAG_HOST_API std::size_t run_pending_tasks();
DIAG_HOST_API std::size_t queued_pool_tasks();
// Marks the pool stopped: further posts are refused. Tasks already queued still run.
DIAG_HOST_API void stop_pool();
// The pool every strand gets from the thread-pool factory.
DIAG_HOST_API drim::com::static_thread_pool& pool();

// ---- Service finder --------------------------------------------------------

struct Find_request {
  std::string service;
  std::string instance;
};

DIAG_HOST_API vesk::com::runtime::Service_handle make_service_handle(const std::string& service,
                                                                     const std::string& instance);
// Every find_service call since the last reset, in order.
DIAG_HOST_API std::vector<Find_request> find_requests();
// Calls, on the calling thread, the callback of every live subscription for
// `service` with the list. Returns how many callbacks were called. A
// subscription lives while the library holds its handle.
DIAG_HOST_API std::size_t report_found(const std::string& service,
                                       std::vector<vesk::com::runtime::Service_handle> handles);
// The same, returning what each callback answered, in the order called.
DIAG_HOST_API std::vector<bool> report_found_answers(
    const std::string& service, std::vector<vesk::com::runtime::Service_handle> handles);
// The same as report_found, from another thread, joined before this returns.
DIAG_HOST_API std::size_t report_found_from_thread(
    const std::string& service, std::vector<vesk::com::runtime::Service_handle> handles);
// The next find_service calls its callback with this list before it returns.
DIAG_HOST_API void report_during_next_find(std::vector<vesk::com::runtime::Service_handle> handles);
// While set, find_service throws std::runtime_error.
DIAG_HOST_API void set_find_throws(bool throws);
DIAG_HOST_API std::size_t live_subscriptions();

// ---- The service behind every port's call_method ---------------------------

enum class Answer_mode {
  inline_answer,  // the handler is called inside call_method, before it returns
  from_thread,    // a responder thread calls the handler after the answer delay
  never,          // the handler is held until answer_held_calls() or drop_held_calls()
  drop_handler,   // the handler is destroyed without being called (broken promise)
};

struct Answer {
  std::uint8_t return_code{0};
  std::vector<std::uint8_t> payload;
};

struct Received_call {
  std::string service;
  std::string instance;
  std::uint16_t method_id;
  std::vector<std::uint8_t> payload;
  std::uint32_t interface_description;
};

DIAG_HOST_API void set_answer_mode(Answer_mode mode);
DIAG_HOST_API void set_answer_delay(std::chrono::microseconds delay);
// The answer for every method without an answer of its own (default: 0, empty).
DIAG_HOST_API void set_answer(Answer answer);
DIAG_HOST_API void set_method_answer(std::uint16_t method_id, Answer answer);
// The answer for one method of one service (its full interface name), ahead of
// the two above; nullopt takes it back.
DIAG_HOST_API void set_service_answer(const std::string& service_name, std::uint16_t method_id,
                                      std::optional<Answer> answer);
// While set, every call made afterwards is answered twice, as a faulty host
// would: right after its first answer, on the same thread, the same handler is
// called again with this answer.
DIAG_HOST_API void set_second_answer(std::optional<Answer> answer);
// While set, call_method throws std::runtime_error before anything is received.
DIAG_HOST_API void set_call_throws(bool throws);
// While set, the Rport constructor throws std::runtime_error.
DIAG_HOST_API void set_port_construction_throws(bool throws);
// Availability of every port, existing and new (default 2: available).
DIAG_HOST_API void set_availability(std::uint8_t availability);
// The calls received since the last reset, in the order received. Each port
// keeps its own log under a lock of its own, so calls on different ports never
// wait for each other, and keeps only its last 4096 calls, also once it is gone.
DIAG_HOST_API std::vector<Received_call> received_calls();
// Called for every received call, on the calling thread, before it is answered.
DIAG_HOST_API void set_call_observer(std::function<void(const Received_call&)> observer);
// Answers every held call (never mode) with this answer, on the calling thread.
DIAG_HOST_API std::size_t answer_held_calls(const Answer& answer);
// Destroys every held handler without calling it.
DIAG_HOST_API std::size_t drop_held_calls();
DIAG_HOST_API std::size_t held_calls();
// Blocks until at least this many calls are held (never mode).
DIAG_HOST_API void wait_for_held_calls(std::size_t count);
// Blocks until the responder thread has delivered every answer queued so far.
DIAG_HOST_API void wait_for_responder();
DIAG_HOST_API std::size_t live_ports();

// ---- Deadline guard --------------------------------------------------------

// While set, every Deadline_guard calls its callback with this value when it is
// destroyed, whatever the handler's duration.
DIAG_HOST_API void force_deadline_overrun(std::optional<std::uint64_t> value);

// ---- Everything ------------------------------------------------------------

// Back to the defaults: worker pool running, no subscriptions' script, inline
// answers of 0 with no payload, one per call, availability 2, no forced
// overrun, held calls dropped, records cleared. Subscriptions still held by the
// library stay live.
DIAG_HOST_API void reset_runtime();

}  // namespace diag::platform
