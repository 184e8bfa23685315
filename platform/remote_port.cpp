#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/host_runtime.hpp"
#include "runtime_parts.hpp"

namespace vesk::com::runtime {

// The host's record of one call: what was received. The call future is
// satisfied with it once the call has been answered.
class Method_call {
 public:
  explicit Method_call(diag::platform::Received_call call) : call_(std::move(call)) {}
  const diag::platform::Received_call& received() const noexcept { return call_; }

 private:
  diag::platform::Received_call call_;
};

}  // namespace vesk::com::runtime

namespace diag::platform {

namespace {

using drim::com::cpp_binding::proxy::Rport;
using Call_promise = vesk::com::Promise<std::shared_ptr<vesk::com::runtime::Method_call>>;

// How many calls each port keeps for received_calls().
constexpr std::size_t calls_kept_per_port = 4096;

// What every call reads of the scripted service: its answers and failures.
// Never changed in place: a control publishes a changed copy.
struct Call_script {
  Answer_mode mode{Answer_mode::inline_answer};
  std::chrono::microseconds delay{0};
  Answer default_answer;
  std::map<std::uint16_t, Answer> method_answers;
  // Answers of one method of one service, ahead of the method's own.
  std::map<std::pair<std::string, std::uint16_t>, Answer> service_answers;
  std::optional<Answer> second_answer;
  bool call_throws{false};

  const Answer& answer_for(const std::string& service_name, std::uint16_t method_id) const {
    if (!service_answers.empty()) {
      const auto own = service_answers.find({service_name, method_id});
      if (own != service_answers.end()) {
        return own->second;
      }
    }
    const auto found = method_answers.find(method_id);
    return found != method_answers.end() ? found->second : default_answer;
  }
};

// One received call as the log keeps it: its place among all calls received,
// and the host's record of it (shared with the call future's value).
struct Logged_call {
  std::uint64_t sequence;
  std::shared_ptr<const vesk::com::runtime::Method_call> call;
};

// The calls of one port and its copy of the script, under a lock of the port's
// own: calls on different ports take no common lock. The log outlives the
// port; the service drops it at the next reset once the port is gone.
struct Port_calls {
  std::mutex mutex;
  std::uint64_t script_version{0};
  std::shared_ptr<const Call_script> script;
  // The last calls_kept_per_port calls, a ring once full; `next` is the oldest then.
  std::vector<Logged_call> log;
  std::size_t next{0};
  // Whether the log holds a call; read without the mutex once the port is gone.
  std::atomic<bool> holds_calls{false};

  // Called with the mutex held.
  void keep(Logged_call call) {
    holds_calls.store(true, std::memory_order_release);
    if (log.size() < calls_kept_per_port) {
      log.push_back(std::move(call));
      return;
    }
    log[next] = std::move(call);
    next = (next + 1) % calls_kept_per_port;
  }
  void forget() {
    log.clear();
    next = 0;
    holds_calls.store(false, std::memory_order_release);
  }
};

// A port's state as the host keeps it: the availability the library reads,
// the interface description the port was built with and its calls.
struct Port_record : drim::com::cpp_binding::proxy::Port_state {
  Port_record(std::uint32_t interface_description, std::shared_ptr<Port_calls> port_calls)
      : description(interface_description), calls(std::move(port_calls)) {}
  std::uint32_t description;
  std::shared_ptr<Port_calls> calls;
};

vesk::com::runtime::Serialized_payload make_payload(const std::vector<std::uint8_t>& bytes) {
  vesk::com::runtime::Serialized_payload payload;
  payload.buffer = std::make_shared<std::vector<std::uint8_t>>(bytes);
  payload.begin = payload.buffer->data();
  payload.end = payload.buffer->data() + payload.buffer->size();
  return payload;
}

// An answer ready to hand to a handler: the return code and a payload in a
// buffer of its own.
struct Reply {
  std::uint8_t return_code{0};
  vesk::com::runtime::Serialized_payload payload;
};

Reply reply_of(const Answer& with) { return Reply{with.return_code, make_payload(with.payload)}; }

// One call on its way to being answered: the host's promise of the call
// future, the record it is satisfied with and the library's handler, and the
// answer a faulty host gives after the first, if any.
struct Open_call {
  std::shared_ptr<Call_promise> promise;
  std::shared_ptr<vesk::com::runtime::Method_call> call;
  Rport::Response_handler handler;
  std::optional<Reply> second_reply;
};

// Answers a call: the call future is made ready first, so that the handler
// (and whatever it wakes) already sees the call completed; then the handler
// gets the return code and the payload.
void answer(Open_call& open, Reply first) {
  open.promise->set_value(open.call);
  open.handler(first.return_code, std::move(first.payload));
  if (open.second_reply) {
    open.handler(open.second_reply->return_code, std::move(open.second_reply->payload));
  }
}

// Drops a call unanswered: the handler is destroyed unrun, so the library's
// promise it holds breaks; the host promise goes too, so the call future
// becomes ready holding a broken promise (the call is over).
void drop(Open_call& open) noexcept {
  open.handler = nullptr;
  open.promise.reset();
}

// The responder thread of the from_thread answer mode. It starts with the first
// answer queued and is joined by stop() (reset_runtime() and process exit).
class Responder {
 public:
  Responder() = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  ~Responder() { stop(); }

  // A call that arrives while stop() is joining the thread is dropped like
  // the answers stop() finds queued.
  void push(Open_call open, Reply with, std::chrono::steady_clock::time_point due) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!quit_) {
        if (!thread_.joinable()) {
          thread_ = std::thread([this] { work(); });
        }
        queue_.push_back(Delivery{std::move(open), std::move(with), due});
        wake_.notify_one();
        return;
      }
    }
    drop(open);
  }

  void wait_until_idle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !delivering_; });
  }

  // Joins the thread; answers not yet delivered are dropped.
  void stop() {
    std::deque<Delivery> dropped;
    std::thread thread;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      dropped.swap(queue_);
      thread = std::move(thread_);
    }
    wake_.notify_all();
    if (thread.joinable()) {
      thread.join();
    }
    for (auto& delivery : dropped) {
      drop(delivery.open);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = false;
    idle_.notify_all();
  }

 private:
  struct Delivery {
    Open_call open;
    Reply with;
    std::chrono::steady_clock::time_point due;
  };

  // Delivers in queueing order, each not before its due time. An answer that is
  // already due goes out without a timed wait: even an expired one costs a
  // timer round trip, many times the hand-off itself.
  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      if (quit_) {
        return;
      }
      const auto due = queue_.front().due;
      if (due > std::chrono::steady_clock::now() &&
          wake_.wait_until(lock, due, [this] { return quit_; })) {
        return;
      }
      Delivery delivery = std::move(queue_.front());
      queue_.pop_front();
      delivering_ = true;
      lock.unlock();
      try {
        answer(delivery.open, std::move(delivery.with));
      } catch (...) {
        // A throwing handler has nobody to report to on this thread.
      }
      delivery = Delivery{};
      lock.lock();
      delivering_ = false;
      if (queue_.empty()) {
        idle_.notify_all();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Delivery> queue_;
  bool delivering_{false};
  bool quit_{false};
  std::thread thread_;
};

// The scripted service behind every port, with its settings and records.
struct Service_state {
  std::mutex mutex;
  // The script calls read; every change publishes a new one and a new version.
  std::shared_ptr<const Call_script> script = std::make_shared<const Call_script>();
  std::atomic<std::uint64_t> script_version{1};
  bool port_construction_throws{false};
  std::uint8_t availability{drim::com::cpp_binding::proxy::Port_state::available};
  std::vector<std::weak_ptr<Port_record>> ports;
  // The call logs of every port built since the last reset, and the place the
  // next call takes among all calls.
  std::vector<std::shared_ptr<Port_calls>> call_logs;
  std::atomic<std::uint64_t> call_sequence{0};
  std::function<void(const Received_call&)> observer;
  std::atomic<bool> observed{false};
  std::vector<Open_call> held;
  std::condition_variable held_changed;  // signalled when a call is held
  // Last member: destroyed (and joined) first, while the rest still exists.
  Responder responder;
};

Service_state& service() {
  static Service_state state;
  return state;
}

std::vector<std::uint8_t> request_bytes(const vesk::com::runtime::Serialized_payload& request) {
  if (!request.buffer || request.begin == nullptr || request.end == nullptr ||
      request.end <= request.begin) {
    return {};
  }
  return std::vector<std::uint8_t>(request.begin, request.end);
}

drim::com::cpp_binding::Service_info port_info(const vesk::com::runtime::Service_handle& handle) {
  {
    auto& state = service();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (state.port_construction_throws) {
      throw std::runtime_error("remote port construction failed");
    }
  }
  if (!handle.impl) {
    throw std::invalid_argument("remote port without a service handle");
  }
  return drim::com::cpp_binding::Service_info{handle.impl->get_service_id(),
                                              handle.impl->get_instance_id()};
}

std::shared_ptr<Port_record> register_port(std::uint32_t description) {
  auto calls = std::make_shared<Port_calls>();
  auto record = std::make_shared<Port_record>(description, calls);
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The logs of ports that are gone stay until the next reset, except empty ones.
  state.call_logs.erase(
      std::remove_if(state.call_logs.begin(), state.call_logs.end(),
                     [](const std::shared_ptr<Port_calls>& logged) {
                       return logged.use_count() == 1 &&
                              !logged->holds_calls.load(std::memory_order_acquire);
                     }),
      state.call_logs.end());
  state.call_logs.push_back(std::move(calls));
  record->availability.store(state.availability, std::memory_order_release);
  state.ports.erase(
      std::remove_if(state.ports.begin(), state.ports.end(),
                     [](const std::weak_ptr<Port_record>& port) { return port.expired(); }),
      state.ports.end());
  state.ports.push_back(record);
  return record;
}

// Called with the service's mutex held.
void apply_availability(Service_state& state) {
  for (const auto& port : state.ports) {
    if (const auto live = port.lock()) {
      live->availability.store(state.availability, std::memory_order_release);
    }
  }
}

// Changes the script: `change` edits a copy, which calls read from then on.
template <typename Change>
void change_script(Change&& change) {
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  auto changed = std::make_shared<Call_script>(*state.script);
  change(*changed);
  state.script = std::move(changed);
  state.script_version.fetch_add(1, std::memory_order_release);
}

// The port's copy of the script, taken again when a control changed it.
// Called with the port's mutex held; takes the service's mutex only then.
const Call_script& current_script(Service_state& state, Port_calls& calls) {
  if (calls.script_version != state.script_version.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(state.mutex);
    calls.script = state.script;
    calls.script_version = state.script_version.load(std::memory_order_relaxed);
  }
  return *calls.script;
}

// The call logs of every port built since the last reset. Port locks are never
// taken while the service's mutex is held: a call takes the service's mutex
// under its port's lock.
std::vector<std::shared_ptr<Port_calls>> call_logs() {
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.call_logs;
}

}  // namespace

}  // namespace diag::platform

namespace drim::com::cpp_binding {

std::shared_ptr<std::vector<std::uint8_t>> get_shared_payload(unsigned long size_hint) {
  auto buffer = std::make_shared<std::vector<std::uint8_t>>();
  buffer->reserve(size_hint);
  return buffer;
}

namespace proxy {

Rport::Rport(const vesk::com::runtime::Service_handle& handle,
             const connector::Service_interface_description& description)
    : Port_link(diag::platform::port_info(handle), &diag::platform::port_logger()),
      port_state(diag::platform::register_port(description.value)) {}

Rport::~Rport() = default;

Rport::Call_future Rport::call_method(std::uint16_t method_id,
                                      vesk::com::runtime::Serialized_payload& request,
                                      Response_handler& handler) {
  using diag::platform::Answer_mode;
  using diag::platform::Call_promise;
  using diag::platform::Open_call;
  using diag::platform::Received_call;
  using diag::platform::Reply;
  if (!port_state) {
    throw std::logic_error("remote port without a port state");
  }
  auto& state = diag::platform::service();
  // Every port state is a Port_record: the constructor makes it with register_port.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-static-cast-downcast): a host layout, no vtable.
  const auto& record = static_cast<const diag::platform::Port_record&>(*port_state);
  auto call = std::make_shared<vesk::com::runtime::Method_call>(
      Received_call{service_info.service_id.id, service_info.instance_id.id, method_id,
                    diag::platform::request_bytes(request), record.description});
  // The request stays the library's: only its bytes are copied.

  Answer_mode mode{};
  std::chrono::microseconds delay{};
  std::optional<Reply> first_reply;
  std::optional<Reply> second_reply;
  {
    diag::platform::Port_calls& calls = *record.calls;
    std::lock_guard<std::mutex> lock(calls.mutex);
    const diag::platform::Call_script& script = diag::platform::current_script(state, calls);
    if (script.call_throws) {
      throw std::runtime_error("call_method failed");
    }
    mode = script.mode;
    delay = script.delay;
    if (mode == Answer_mode::inline_answer || mode == Answer_mode::from_thread) {
      first_reply =
          diag::platform::reply_of(script.answer_for(call->received().service, method_id));
    }
    if (script.second_answer) {
      second_reply = diag::platform::reply_of(*script.second_answer);
    }
    calls.keep({state.call_sequence.fetch_add(1, std::memory_order_relaxed), call});
  }
  if (state.observed.load(std::memory_order_acquire)) {
    std::function<void(const Received_call&)> observer;
    {
      std::lock_guard<std::mutex> lock(state.mutex);
      observer = state.observer;
    }
    if (observer) {
      observer(call->received());
    }
  }

  Open_call open{std::make_shared<Call_promise>(), std::move(call), std::move(handler),
                 std::move(second_reply)};
  Call_future future = open.promise->get_future();
  switch (mode) {
    case Answer_mode::inline_answer:
      diag::platform::answer(open, std::move(*first_reply));
      break;
    case Answer_mode::from_thread:
      state.responder.push(std::move(open), std::move(*first_reply),
                           std::chrono::steady_clock::now() + delay);
      break;
    case Answer_mode::never: {
      std::lock_guard<std::mutex> lock(state.mutex);
      state.held.push_back(std::move(open));
      state.held_changed.notify_all();
      break;
    }
    case Answer_mode::drop_handler:
      diag::platform::drop(open);
      break;
  }
  return future;
}

}  // namespace proxy
}  // namespace drim::com::cpp_binding

namespace diag::platform {

void set_answer_mode(Answer_mode mode) {
  change_script([mode](Call_script& script) { script.mode = mode; });
}

void set_answer_delay(std::chrono::microseconds delay) {
  change_script([delay](Call_script& script) { script.delay = delay; });
}

void set_answer(Answer answer) {
  change_script([&answer](Call_script& script) { script.default_answer = std::move(answer); });
}

void set_method_answer(std::uint16_t method_id, Answer answer) {
  change_script([method_id, &answer](Call_script& script) {
    script.method_answers[method_id] = std::move(answer);
  });
}

void set_service_answer(const std::string& service_name, std::uint16_t method_id,
                        std::optional<Answer> answer) {
  change_script([&service_name, method_id, &answer](Call_script& script) {
    if (answer) {
      script.service_answers[{service_name, method_id}] = std::move(*answer);
    } else {
      script.service_answers.erase({service_name, method_id});
    }
  });
}

void set_second_answer(std::optional<Answer> answer) {
  change_script([&answer](Call_script& script) { script.second_answer = std::move(answer); });
}

void set_call_throws(bool throws) {
  change_script([throws](Call_script& script) { script.call_throws = throws; });
}

void set_port_construction_throws(bool throws) {
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.port_construction_throws = throws;
}

void set_availability(std::uint8_t availability) {
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.availability = availability;
  apply_availability(state);
}

std::vector<Received_call> received_calls() {
  std::vector<Logged_call> logged;
  for (const auto& calls : call_logs()) {
    std::lock_guard<std::mutex> lock(calls->mutex);
    logged.insert(logged.end(), calls->log.begin(), calls->log.end());
  }
  std::sort(logged.begin(), logged.end(), [](const Logged_call& left, const Logged_call& right) {
    return left.sequence < right.sequence;
  });
  std::vector<Received_call> received;
  received.reserve(logged.size());
  for (const auto& entry : logged) {
    received.push_back(entry.call->received());
  }
  return received;
}

void set_call_observer(std::function<void(const Received_call&)> observer) {
  auto& state = service();
  std::function<void(const Received_call&)> replaced;
  std::lock_guard<std::mutex> lock(state.mutex);
  state.observed.store(static_cast<bool>(observer), std::memory_order_release);
  replaced = std::exchange(state.observer, std::move(observer));
}

std::size_t answer_held_calls(const Answer& with) {
  std::vector<Open_call> held;
  {
    auto& state = service();
    std::lock_guard<std::mutex> lock(state.mutex);
    held.swap(state.held);
  }
  // Every held call is answered even if a handler throws; the first exception
  // is passed on afterwards.
  std::exception_ptr failure;
  for (auto& open : held) {
    try {
      answer(open, reply_of(with));
    } catch (...) {
      if (!failure) {
        failure = std::current_exception();
      }
    }
  }
  const std::size_t answered = held.size();
  held.clear();
  if (failure) {
    std::rethrow_exception(failure);
  }
  return answered;
}

std::size_t drop_held_calls() {
  std::vector<Open_call> held;
  {
    auto& state = service();
    std::lock_guard<std::mutex> lock(state.mutex);
    held.swap(state.held);
  }
  // Destroyed outside the lock: a broken promise runs the library's continuation.
  for (auto& open : held) {
    drop(open);
  }
  return held.size();
}

std::size_t held_calls() {
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.held.size();
}

void wait_for_held_calls(std::size_t count) {
  auto& state = service();
  std::unique_lock<std::mutex> lock(state.mutex);
  state.held_changed.wait(lock, [&state, count] { return state.held.size() >= count; });
}

void wait_for_responder() { service().responder.wait_until_idle(); }

std::size_t live_ports() {
  auto& state = service();
  std::lock_guard<std::mutex> lock(state.mutex);
  return static_cast<std::size_t>(
      std::count_if(state.ports.begin(), state.ports.end(),
                    [](const std::weak_ptr<Port_record>& port) { return !port.expired(); }));
}

namespace detail {

void reset_service() {
  auto& state = service();
  state.responder.stop();
  drop_held_calls();
  std::vector<std::shared_ptr<Port_calls>> logs;
  std::unique_lock<std::mutex> lock(state.mutex);
  state.script = std::make_shared<const Call_script>();
  state.script_version.fetch_add(1, std::memory_order_release);
  state.port_construction_throws = false;
  state.availability = drim::com::cpp_binding::proxy::Port_state::available;
  apply_availability(state);
  // The logs of ports that are gone go; those of live ports are emptied below.
  state.call_logs.erase(std::remove_if(state.call_logs.begin(), state.call_logs.end(),
                                       [](const std::shared_ptr<Port_calls>& calls) {
                                         return calls.use_count() == 1;
                                       }),
                        state.call_logs.end());
  logs = state.call_logs;
  // The old observer's captures go after the lock is released.
  state.observed.store(false, std::memory_order_release);
  std::function<void(const Received_call&)> observer = std::move(state.observer);
  state.observer = nullptr;
  lock.unlock();
  for (const auto& calls : logs) {
    std::lock_guard<std::mutex> port_lock(calls->mutex);
    calls->forget();
  }
}

}  // namespace detail

}  // namespace diag::platform
