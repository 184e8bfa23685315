/*
 * Runs one diagnostic request against the plug-in inside a simulated platform. run_request resets
 * the platform, scripts the service answers from the request or the samples, constructs the
 * identifier's extension, and lets the extension start a service search that find_service answers.
 * It then runs a read or a routine operation and destroys the extension. Observers print CALL and
 * LOG lines and feed a Call_watch. When no answer is scripted, operate_with_cancel starts a second
 * thread that cancels the operation once its call reaches the service or the operation returns.
 */
#include "host/session.hpp"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host/hex.hpp"

namespace diag::host {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;

namespace {

// Reads look in the data-identifier table and every other operation in the routine table; the
// result is null when the identifier has no sample.
const Sample* sample_of(const Samples& samples, const Request& request) {
  const auto& table =
      request.operation == Operation::read ? samples.data_identifiers : samples.routines;
  const auto found = table.find(request.id);
  return found == table.end() ? nullptr : &found->second;
}

void script_answers(const Samples& samples, const Request& request) {
  if (request.no_answer) {
    platform::set_answer_mode(platform::Answer_mode::never);
    return;
  }
  // An explicit answer sets one reply with its own return code; otherwise each sampled method is
  // scripted with return code 0 and its payload.
  platform::set_answer_mode(platform::Answer_mode::inline_answer);
  if (request.answer) {
    platform::set_answer({request.answer->return_code, request.answer->payload});
    return;
  }
  if (const Sample* sample = sample_of(samples, request)) {
    for (const auto& [method, payload] : sample->answers) {
      platform::set_method_answer(method, {0, payload});
    }
  }
}

std::string not_served(const char* kind, std::uint16_t id) {
  // Even "data identifier" with four hex digits fits in 64 bytes, and snprintf truncates anything
  // longer.
  char text[64];
  std::snprintf(text, sizeof text, "the plug-in builds no extension for %s 0x%04X", kind,
                static_cast<unsigned>(id));
  return text;
}

// Reports the service (or an empty list) to the search the extension started
// and runs the found-service handler before the request comes.
void find_service(const Request& request) {
  // Returns when the extension started no search; otherwise only the most recent search is
  // answered.
  const auto requests = platform::find_requests();
  if (requests.empty()) {
    return;
  }
  const std::string service = requests.back().service;
  std::vector<vesk::com::runtime::Service_handle> handles;
  // With no_service, the search is still answered, but with an empty handle list.
  if (!request.no_service) {
    handles.push_back(platform::make_service_handle(service, request.instance));
  }
  platform::report_found(service, std::move(handles));
  // The pool is in manual mode, so the found-service handler queued by report_found runs only
  // here, before the operation is called.
  platform::run_pending_tasks();
}

// Tells the canceller when the operation's call has reached the service or
// the operation has returned. An operation forgets a cancel that came before
// it began, so the cancel waits for one of the two: cancelling earlier could
// leave an unanswered call waiting for ever.
class Call_watch {
 public:
  void note_call() { note(call_seen_); }
  void note_end() { note(ended_); }
  void wait_for_call_or_end() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate rechecks both flags, so a note made before this wait begins is not lost.
    changed_.wait(lock, [this] { return call_seen_ || ended_; });
  }

 private:
  void note(bool& flag) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      flag = true;
    }
    changed_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool call_seen_{false};
  bool ended_{false};
};

// Clears the observers run_request installs, also when it throws.
struct Observers_reset {
  Observers_reset() = default;
  Observers_reset(const Observers_reset&) = delete;
  Observers_reset& operator=(const Observers_reset&) = delete;
  ~Observers_reset() {
    platform::Log_sink::set_observer(nullptr);
    platform::set_call_observer(nullptr);
  }
};

template <typename Extension, typename Operate>
std::uint8_t operate_with_cancel(Extension& extension, const Request& request, Call_watch& watch,
                                 Operate&& operate) {
  // When an answer is scripted, the operation returns on its own and needs no canceller.
  if (!request.no_answer) {
    return operate();
  }
  std::thread canceller([&extension, &request, &watch] {
    watch.wait_for_call_or_end();
    // The delay lets the operation reach its wait for the response before the cancel arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(request.cancel_after_ms));
    const bool handed_on = extension.cancel(request.meta_info);
    if (request.print) {
      std::printf("CANCEL %s\n", handed_on ? "true" : "false");
      std::fflush(stdout);
    }
  });
  // Joins also when the operation throws.
  struct Join {
    std::thread& thread;
    Call_watch& watch;
    Join(const Join&) = delete;
    Join& operator=(const Join&) = delete;
    // note_end comes before join: an operation that returns without calling the service would
    // otherwise leave the canceller waiting for ever, and join would never return.
    ~Join() {
      watch.note_end();
      thread.join();
    }
  } join{canceller, watch};
  return operate();
}

}  // namespace

Outcome run_request(const Plugin& plugin, const Samples& samples, const Request& request) {
  // Each request starts from a reset runtime with a manual pool, so tasks run only where this code
  // runs them.
  platform::reset_runtime();
  platform::set_pool_mode(platform::Pool_mode::manual);
  platform::set_log_threshold(request.log_level);
  platform::Log_sink::clear();
  Call_watch watch;
  const Observers_reset observers_reset;  // before `watch` goes, as the call observer holds it
  if (request.print) {
    platform::Log_sink::set_observer([](const platform::Log_record& record) {
      std::printf("LOG %s %s\n", platform::level_name(record.level), record.text.c_str());
      std::fflush(stdout);
    });
  }
  // The observer holds watch by reference, so the observer must be cleared before watch is
  // destroyed.
  platform::set_call_observer([&watch, print = request.print](const platform::Received_call& call) {
    if (print) {
      std::printf("CALL %u %s\n", static_cast<unsigned>(call.method_id),
                  to_hex(call.payload).c_str());
      std::fflush(stdout);
    }
    watch.note_call();
  });
  script_answers(samples, request);

  Outcome outcome;
  // An explicit record always wins. Without one, a start sends the sample record (for example, the
  // bytes from "record=0102"), while stop and results send an empty record.
  ext::Record request_record = request.record.value_or(ext::Record{});
  if (const Sample* sample = sample_of(samples, request);
      sample != nullptr && !request.record && request.operation == Operation::start) {
    request_record = sample->record;
  }

  if (request.operation == Operation::read) {
    const Plugin::Owned_did extension = plugin.construct_did(request.id);
    // A null object from the plug-in means the identifier is not served; the request fails before
    // any search starts.
    if (!extension) {
      throw Request_error(not_served("data identifier", request.id));
    }
    outcome.extension_class = dynamic_type_name(*extension);
    extension->start_find_service(request.instance);
    find_service(request);
    outcome.code = operate_with_cancel(*extension, request, watch, [&] {
      return static_cast<std::uint8_t>(extension->read(request.meta_info, outcome.record));
    });
    extension->stop_find_service();
  } else {
    const Plugin::Owned_rid extension = plugin.construct_rid(request.id);
    if (!extension) {
      throw Request_error(not_served("routine", request.id));
    }
    outcome.extension_class = dynamic_type_name(*extension);
    extension->start_find_service(request.instance);
    find_service(request);
    outcome.code = operate_with_cancel(*extension, request, watch, [&] {
      switch (request.operation) {
        case Operation::start:
          return static_cast<std::uint8_t>(
              extension->start(request_record, request.meta_info, outcome.record));
        case Operation::stop:
          return static_cast<std::uint8_t>(
              extension->stop(request_record, request.meta_info, outcome.record));
        // Only Operation::results reaches this case, because reads take the other branch.
        default:
          return static_cast<std::uint8_t>(
              extension->request_results(request_record, request.meta_info, outcome.record));
      }
    });
    extension->stop_find_service();
  }

  // Runs after the extension has been destroyed at the end of its block.
  platform::drop_held_calls();
  return outcome;
}

}  // namespace diag::host
