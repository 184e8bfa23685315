/*
 * Tests the remote port Rport as the diag platform provides it. The tests cover how construction
 * takes the service identity and availability, how call_method records each call, and how scripted
 * answers reach the response handler. Answers are chosen per service, per method or by default.
 * They are delivered according to the answer mode: inline inside call_method, from a responder
 * thread, held until answered or dropped, or never, by destroying the handler. Each test runs on
 * the Runtime_test fixture and drives the port through the dp controls. Several tests check that
 * reset_runtime clears scripts, held and queued calls, and the call logs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/future.hpp"
#include "host_interface/host_runtime.hpp"
#include "tests/support/payloads.hpp"
#include "tests/support/runtime_test.hpp"
#include "tests/support/watchdog.hpp"

namespace {

namespace dp = diag::platform;
using diag::test::serialized_payload;
using diag::test::with_watchdog;
using drim::com::cpp_binding::proxy::Port_state;
using drim::com::cpp_binding::proxy::Rport;
using vesk::com::runtime::Serialized_payload;

// Every port here is built with this description, which comes back unchanged as
// interface_description in each recorded call.
constexpr drim::com::connector::Service_interface_description two_methods{0x00020000};

// The port takes the request and the handler as the caller's own objects.
Rport::Call_future send(Rport& port, std::uint16_t method_id, Serialized_payload request,
                        Rport::Response_handler handler) {
  // call_method takes both by non-const reference. The by-value parameters supply those lvalues
  // and let callers pass temporaries.
  return port.call_method(method_id, request, handler);
}

// What a response handler was called with.
struct Response {
  int calls = 0;
  std::uint8_t code = 0;
  std::vector<std::uint8_t> bytes;
  // True only when the payload has a buffer and covers all of it, which is how an answer in a
  // freshly sized buffer appears.
  bool payload_spans_its_buffer = false;
  // The thread the handler ran on, used to tell responder answers from inline ones.
  std::thread::id thread;

  // The handler captures this, so the Response must outlive every call that may still answer it.
  Rport::Response_handler handler() {
    return [this](std::uint8_t return_code, Serialized_payload payload) {
      ++calls;
      code = return_code;
      bytes.assign(payload.begin, payload.end);
      payload_spans_its_buffer = payload.buffer != nullptr &&
                                 payload.begin == payload.buffer->data() &&
                                 payload.end == payload.buffer->data() + payload.buffer->size();
      thread = std::this_thread::get_id();
    };
  }
};

// A library-side call: its handler is the only owner of the library's
// promise, as the binding's response handlers are.
struct Library_call {
  // Declared before future, so it exists when future is initialised from it.
  std::shared_ptr<vesk::com::Promise<void>> promise = std::make_shared<vesk::com::Promise<void>>();
  vesk::com::Future<void> future = promise->get_future();

  Rport::Response_handler handler() {
    // Moves the promise out and leaves the member empty, so handler() may be called only once per
    // Library_call. Destroying the returned handler unrun destroys the only owner, which the tests
    // below detect as a broken promise.
    return [owned = std::move(promise)](std::uint8_t, Serialized_payload) { owned->set_value(); };
  }
};

// Returns false if get succeeds or fails with another future error code. Exceptions of other types
// propagate.
bool breaks_with_broken_promise(vesk::com::Future<void>& future) {
  try {
    future.get();
  } catch (const std::future_error& error) {
    return error.code() == std::future_errc::broken_promise;
  }
  return false;
}

class Remote_port_test : public diag::test::Runtime_test {
 protected:
  vesk::com::runtime::Service_handle handle = dp::make_service_handle("svc::A", "inst");
};

TEST_F(Remote_port_test, APortCarriesItsInstanceIdentityThePortLoggerAndTheCurrentAvailability) {
  const std::size_t ports_before = dp::live_ports();
  auto first = std::make_unique<Rport>(handle, two_methods);
  EXPECT_EQ(first->service_info.service_id.id, "svc::A");
  EXPECT_EQ(first->service_info.instance_id.id, "inst");
  EXPECT_EQ(first->logger, &dp::port_logger());
  ASSERT_NE(first->port_state, nullptr);
  EXPECT_EQ(first->port_state->availability.load(), Port_state::available);

  // The availability change reaches the already built first port too. Reset later puts live ports
  // back to available.
  dp::set_availability(0);
  Rport second(handle, two_methods);
  EXPECT_EQ(first->port_state->availability.load(), 0);
  EXPECT_EQ(second.port_state->availability.load(), 0);
  EXPECT_EQ(dp::live_ports(), ports_before + 2);

  first.reset();
  EXPECT_EQ(dp::live_ports(), ports_before + 1);
  dp::reset_runtime();
  EXPECT_EQ(second.port_state->availability.load(), Port_state::available);
}

TEST_F(Remote_port_test, PortConstructionThrowsWhileScriptedAndLeavesNoPort) {
  const std::size_t ports_before = dp::live_ports();
  dp::set_port_construction_throws(true);
  // The live-port count must be unchanged, so a failed construction leaves nothing registered.
  EXPECT_THROW(Rport(handle, two_methods), std::runtime_error);
  EXPECT_EQ(dp::live_ports(), ports_before);
}

// The observer and the handler both call back into the controls: neither runs
// under the service's lock.
TEST_F(Remote_port_test, ACallIsRecordedAndObservedBeforeItIsAnswered) {
  Rport port(handle, two_methods);
  Response response;
  std::optional<int> handler_calls_seen_by_observer;
  std::size_t records_seen_by_observer = 0;
  std::size_t records_seen_by_handler = 0;
  // The observer runs before the handler. It must see no handler call yet, but the call already
  // recorded.
  dp::set_call_observer([&](const dp::Received_call& call) {
    handler_calls_seen_by_observer = response.calls;
    records_seen_by_observer = dp::received_calls().size();
    EXPECT_EQ(call.method_id, 1);
  });
  // The wrapper records the log size from inside the handler, then forwards to Response's own
  // handler.
  auto handler = response.handler();
  with_watchdog("observed inline call", [&] {
    send(port, 1, serialized_payload({0, 0, 0, 0}),
         [&](std::uint8_t code, Serialized_payload payload) {
           records_seen_by_handler = dp::received_calls().size();
           handler(code, std::move(payload));
         });
  });

  ASSERT_EQ(handler_calls_seen_by_observer, 0);
  EXPECT_EQ(records_seen_by_observer, 1u);
  EXPECT_EQ(records_seen_by_handler, 1u);
  const auto calls = dp::received_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].service, "svc::A");
  EXPECT_EQ(calls[0].instance, "inst");
  EXPECT_EQ(calls[0].method_id, 1);
  EXPECT_EQ(calls[0].payload, (std::vector<std::uint8_t>{0, 0, 0, 0}));
  EXPECT_EQ(calls[0].interface_description, 0x00020000u);
}

TEST_F(Remote_port_test, ARequestWithoutBytesIsRecordedAsAnEmptyPayload) {
  Rport port(handle, two_methods);
  // A payload with no buffer and one with an empty buffer must both be logged as zero bytes, and
  // each is answered inline once.
  const Serialized_payload no_buffer{};
  const Serialized_payload empty_buffer = serialized_payload({});
  for (const Serialized_payload& request : {no_buffer, empty_buffer}) {
    Response response;
    send(port, 0, request, response.handler());
    EXPECT_EQ(response.calls, 1);
  }
  const auto calls = dp::received_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].payload.empty());
  EXPECT_TRUE(calls[1].payload.empty());
}

TEST_F(Remote_port_test, AnInlineAnswerIsDeliveredInsideCallMethodInAFreshBuffer) {
  Rport port(handle, two_methods);
  // Method 1 has its own answer {0, {7, 8}}. Any other method falls back to the default {5, {}}.
  dp::set_answer({5, {}});
  dp::set_method_answer(1, {0, {7, 8}});
  Response read;
  Response cancel;
  auto read_future = send(port, 1, serialized_payload({1, 2}), read.handler());
  // Checked right after send returns, so the answer was delivered within call_method, and the
  // future already holds a Method_call.
  EXPECT_EQ(read.calls, 1) << "answered before call_method returned";
  EXPECT_TRUE(read_future.is_ready());
  EXPECT_NE(read_future.get(), nullptr);
  EXPECT_EQ(read.code, 0);
  EXPECT_EQ(read.bytes, (std::vector<std::uint8_t>{7, 8}));
  EXPECT_TRUE(read.payload_spans_its_buffer);

  send(port, 0, serialized_payload({}), cancel.handler());
  EXPECT_EQ(cancel.code, 5) << "a method without an answer of its own gets the default one";
  EXPECT_TRUE(cancel.bytes.empty());
  EXPECT_TRUE(cancel.payload_spans_its_buffer);
}

// A service's own answer goes ahead of the method's and the default one, for
// that service only, until it is taken back; reset forgets it.
TEST_F(Remote_port_test, AServiceAnswerIsGivenOnlyOnThatServicesPortsUntilTakenBack) {
  Rport own(handle, two_methods);
  Rport other(dp::make_service_handle("svc::B", "inst"), two_methods);
  dp::set_answer({5, {}});
  dp::set_method_answer(1, {0, {7}});
  // Precedence traced: own method 1 gets the service answer {2, {0x31}}. Own method 0 has no
  // answer of its own and gets the default {5, {}}. svc::B method 1 gets the method answer {0,
  // {7}}.
  dp::set_service_answer("svc::A", 1, dp::Answer{2, {0x31}});
  const auto answer_of = [](Rport& port, std::uint16_t method) {
    Response response;
    send(port, method, serialized_payload({}), response.handler());
    return std::make_pair(response.code, response.bytes);
  };
  using Seen = std::pair<std::uint8_t, std::vector<std::uint8_t>>;
  EXPECT_EQ(answer_of(own, 1), (Seen{2, {0x31}}));
  EXPECT_EQ(answer_of(own, 0), (Seen{5, {}})) << "another method of the service";
  EXPECT_EQ(answer_of(other, 1), (Seen{0, {7}})) << "another service";
  dp::set_service_answer("svc::A", 1, std::nullopt);
  EXPECT_EQ(answer_of(own, 1), (Seen{0, {7}}));
  // After reset, method 0 of svc::A answers {0, {}}: both this service answer and the default of 5
  // are gone.
  dp::set_service_answer("svc::A", 0, dp::Answer{3, {}});
  dp::reset_runtime();
  EXPECT_EQ(answer_of(own, 0), (Seen{0, {}}));
}

// The handler waits until the test holds the call future, then looks at it:
// the host has made it ready before calling the handler.
TEST_F(Remote_port_test, AnAnswerFromTheResponderMakesTheCallFutureReadyBeforeTheHandlerRuns) {
  Rport port(handle, two_methods);
  // With a 100-microsecond delay, the responder thread answers after call_method has returned.
  dp::set_answer_mode(dp::Answer_mode::from_thread);
  dp::set_answer_delay(std::chrono::microseconds(100));
  dp::set_answer({0, {9}});
  std::optional<Rport::Call_future> future;
  std::promise<void> stored;
  std::shared_future<void> future_stored = stored.get_future().share();
  bool ready_in_handler = false;
  Response response;
  auto record = response.handler();
  with_watchdog("responder answer", [&] {
    future =
        send(port, 1, serialized_payload({}), [&](std::uint8_t code, Serialized_payload payload) {
          // Blocks the responder until future has been assigned, so the handler never reads an
          // empty optional.
          future_stored.wait();
          ready_in_handler = future->is_ready();
          record(code, std::move(payload));
        });
    stored.set_value();
    // Waits for the responder to deliver before the expectations read response.
    dp::wait_for_responder();
  });
  EXPECT_TRUE(ready_in_handler);
  EXPECT_EQ(response.calls, 1);
  EXPECT_EQ(response.bytes, (std::vector<std::uint8_t>{9}));
  EXPECT_NE(response.thread, std::this_thread::get_id());
}

TEST_F(Remote_port_test, AHeldCallIsAnsweredOnlyByAnswerHeldCallsAndIsReadyBeforeItsHandler) {
  Rport port(handle, two_methods);
  // In never mode the call stays unanswered until answer_held_calls, drop_held_calls or a reset.
  dp::set_answer_mode(dp::Answer_mode::never);
  Response response;
  auto record = response.handler();
  std::optional<Rport::Call_future> future;
  bool ready_in_handler = false;
  future =
      send(port, 1, serialized_payload({}), [&](std::uint8_t code, Serialized_payload payload) {
        // future was assigned when send returned, which is before answer_held_calls runs this
        // handler.
        ready_in_handler = future->is_ready();
        record(code, std::move(payload));
      });
  EXPECT_EQ(dp::held_calls(), 1u);
  EXPECT_EQ(response.calls, 0);
  EXPECT_FALSE(future->is_ready());

  // Answers every held call with the given answer and returns how many. Once they are gone, a
  // second call returns 0.
  EXPECT_EQ(dp::answer_held_calls({2, {0x22}}), 1u);
  EXPECT_TRUE(ready_in_handler);
  EXPECT_EQ(response.calls, 1);
  EXPECT_EQ(response.code, 2);
  EXPECT_EQ(response.bytes, (std::vector<std::uint8_t>{0x22}));
  EXPECT_EQ(dp::held_calls(), 0u);
  EXPECT_EQ(dp::answer_held_calls({}), 0u);
}

// Three ways to destroy a handler unrun; each breaks the library's promise and
// leaves the call future ready (holding a broken promise: the call is over).
TEST_F(Remote_port_test, ADroppedHandlerBreaksTheLibraryPromise) {
  enum class Drop { at_call, held_then_dropped, held_then_reset };
  for (const Drop way : {Drop::at_call, Drop::held_then_dropped, Drop::held_then_reset}) {
    SCOPED_TRACE(static_cast<int>(way));
    // Each way starts from a reset runtime, so held calls from the previous iteration are not
    // counted.
    dp::reset_runtime();
    Rport port(handle, two_methods);
    // at_call destroys the handler inside call_method. The other two ways keep it held until
    // drop_held_calls or reset_runtime destroys it.
    dp::set_answer_mode(way == Drop::at_call ? dp::Answer_mode::drop_handler
                                             : dp::Answer_mode::never);
    Library_call call;
    auto call_future = send(port, 0, serialized_payload({}), call.handler());
    if (way == Drop::held_then_dropped) {
      EXPECT_EQ(dp::drop_held_calls(), 1u);
    } else if (way == Drop::held_then_reset) {
      dp::reset_runtime();
    }
    EXPECT_EQ(dp::held_calls(), 0u);
    // The broken promise shows the handler was destroyed without running. The ready call future
    // shows the call was still closed.
    EXPECT_TRUE(breaks_with_broken_promise(call.future));
    EXPECT_TRUE(call_future.is_ready());
  }
}

TEST_F(Remote_port_test, CallMethodThrowsWhileScriptedBeforeAnythingIsReceived) {
  Rport port(handle, two_methods);
  // While scripted to throw, call_method fails before recording, observing or answering, as the
  // three checks after it show.
  dp::set_call_throws(true);
  bool observed = false;
  dp::set_call_observer([&](const dp::Received_call&) { observed = true; });
  Response response;
  EXPECT_THROW(send(port, 1, serialized_payload({}), response.handler()), std::runtime_error);
  EXPECT_TRUE(dp::received_calls().empty());
  EXPECT_FALSE(observed);
  EXPECT_EQ(response.calls, 0);
}

TEST_F(Remote_port_test, ResetDropsAnswersTheResponderHasNotDeliveredYet) {
  Rport port(handle, two_methods);
  dp::set_answer_mode(dp::Answer_mode::from_thread);
  // A one-hour delay keeps the answer queued for the whole test, so a broken promise can only come
  // from reset destroying the queued handler.
  dp::set_answer_delay(std::chrono::hours(1));
  Library_call call;
  send(port, 1, serialized_payload({}), call.handler());
  with_watchdog("reset with a queued answer", [] { dp::reset_runtime(); });
  EXPECT_TRUE(breaks_with_broken_promise(call.future));
}

// Every port keeps its own log; received_calls() puts the calls of all ports,
// live and gone, back in the order received, and a reset empties them all.
TEST_F(Remote_port_test, TheCallsOfSeveralPortsComeBackInTheOrderReceivedAlsoOnceAPortIsGone) {
  auto first = std::make_unique<Rport>(handle, two_methods);
  Rport second(dp::make_service_handle("svc::B", "other"), two_methods);
  Response response;
  send(*first, 1, serialized_payload({0x01}), response.handler());
  send(second, 0, serialized_payload({0x02}), response.handler());
  send(*first, 0, serialized_payload({0x03}), response.handler());
  // Destroying first must not lose its two logged calls.
  first.reset();
  send(second, 1, serialized_payload({0x04}), response.handler());

  const auto calls = dp::received_calls();
  ASSERT_EQ(calls.size(), 4u);
  // The global receive order interleaves both ports: A, B, A, then B after A is gone.
  const std::vector<std::pair<std::string, std::uint8_t>> expected{
      {"svc::A", 0x01}, {"svc::B", 0x02}, {"svc::A", 0x03}, {"svc::B", 0x04}};
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(calls[k].service, expected[k].first) << k;
    EXPECT_EQ(calls[k].payload, std::vector<std::uint8_t>{expected[k].second}) << k;
  }

  // Reset empties every log, and the still-live second port logs again afterwards.
  dp::reset_runtime();
  EXPECT_TRUE(dp::received_calls().empty());
  send(second, 1, serialized_payload({0x05}), response.handler());
  ASSERT_EQ(dp::received_calls().size(), 1u);
  EXPECT_EQ(dp::received_calls()[0].payload, std::vector<std::uint8_t>{0x05});
}

// The log is bounded: a port keeps its last 4096 calls, oldest first.
TEST_F(Remote_port_test, APortKeepsItsLast4096Calls) {
  Rport port(handle, two_methods);
  Response response;
  constexpr std::size_t kept = 4096;
  // Sends 4106 calls with method ids 0 to 4105. The oldest ten are dropped, so the log runs from
  // 10 to 4105.
  constexpr std::size_t sent = kept + 10;
  for (std::size_t k = 0; k < sent; ++k) {
    // k stays below 65536, so the cast keeps every id distinct.
    send(port, static_cast<std::uint16_t>(k), serialized_payload({}), response.handler());
  }
  const auto calls = dp::received_calls();
  ASSERT_EQ(calls.size(), kept);
  EXPECT_EQ(calls.front().method_id, sent - kept);
  EXPECT_EQ(calls.back().method_id, sent - 1);
}

// Calls on different ports from different threads, while the script changes:
// every call is logged once, each thread's calls in its order, and each is
// answered with one of the scripted answers.
TEST_F(Remote_port_test, ConcurrentCallsOnSeveralPortsAreAllLoggedAndAnswered) {
  constexpr std::size_t threads = 4;
  constexpr std::size_t calls_per_thread = 200;
  with_watchdog("concurrent calls on several ports", [&] {
    std::vector<std::unique_ptr<Rport>> ports;
    for (std::size_t t = 0; t < threads; ++t) {
      ports.push_back(std::make_unique<Rport>(
          dp::make_service_handle("svc::" + std::to_string(t), "1"), two_methods));
    }
    std::vector<std::thread> callers;
    // One counter per thread, each written only by its own thread, so no lock is needed.
    std::vector<int> wrong_answers(threads, 0);
    callers.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) {
      callers.emplace_back([&, t] {
        for (std::size_t k = 0; k < calls_per_thread; ++k) {
          Response response;
          send(*ports[t], static_cast<std::uint16_t>(k), serialized_payload({}),
               response.handler());
          // Checked right after send, which relies on inline answers. The code must be one of the
          // two defaults set below, whichever was current.
          if (response.calls != 1 || (response.code != 0 && response.code != 0x42)) {
            ++wrong_answers[t];
          }
        }
      });
    }
    // Flips the default answer 50 times between 0x42 and 0 while the callers run.
    for (int k = 0; k < 50; ++k) {
      dp::set_answer({static_cast<std::uint8_t>(k % 2 == 0 ? 0x42 : 0), {}});
    }
    for (auto& caller : callers) {
      caller.join();
    }
    for (std::size_t t = 0; t < threads; ++t) {
      EXPECT_EQ(wrong_answers[t], 0) << t;
    }
  });

  const auto calls = dp::received_calls();
  ASSERT_EQ(calls.size(), threads * calls_per_thread);
  std::vector<std::size_t> next(threads, 0);
  for (const auto& call : calls) {
    // Service names are svc:: followed by the thread index. Skipping those five characters leaves
    // the index, so svc::3 gives 3.
    const auto t = static_cast<std::size_t>(std::stoul(call.service.substr(5)));
    ASSERT_LT(t, threads);
    // Each thread sent method ids 0 to 199 in order, so within one service the ids must rise by
    // one.
    EXPECT_EQ(call.method_id, next[t]) << call.service;
    ++next[t];
  }
}

TEST_F(Remote_port_test, SharedPayloadsAreEmptyAndNotShared) {
  // Two requests for size 0 must give two distinct, non-null, empty buffers.
  const auto first = drim::com::cpp_binding::get_shared_payload(0);
  const auto second = drim::com::cpp_binding::get_shared_payload(0);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first->empty());
  EXPECT_NE(first, second);
}

}  // namespace
