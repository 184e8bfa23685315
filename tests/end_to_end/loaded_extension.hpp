#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/ara_log.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/log_records.hpp"
#include "tests/support/owned_extension.hpp"

// What the end-to-end tests share: the plug-in loaded once per program,
// extension objects owned through the plug-in's own destroy entry point, and
// the platform stand-in brought back to a known state around every test.
namespace e2e {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;
using Code = drim::dm::types::UDSResponseCodeType;

inline constexpr std::uint16_t basic_settings_did = 0x0102;
inline const std::string service_name =
    "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus";
inline constexpr std::uint16_t cancel_method = 0;
inline constexpr std::uint16_t read_method = 1;

using diag::test::plugin;
using Did_extension = diag::test::Owned_did;

inline Did_extension construct_did(std::uint16_t did = basic_settings_did) {
  return diag::test::owned_did(plugin(), did);
}

inline vesk::com::runtime::Service_handle handle(const std::string& instance) {
  return platform::make_service_handle(service_name, instance);
}

// JSON fragments of the records the binding writes.
inline std::string instance_json(const std::string& instance) {
  return R"({"1_id":"Instance_id","2_string":")" + instance + R"("})";
}
inline std::string port_identity(const std::string& instance) {
  return R"("2_service_id":{"1_id":"Service_id","string":")" + service_name +
         R"("},"3_instance_id":)" + instance_json(instance);
}
inline std::string literal_json() {
  return R"({"1_id":"Service_id","2_char const*":")" + service_name + R"("})";
}

using diag::test::logged_with_id;

inline std::vector<std::uint16_t> called_methods() {
  std::vector<std::uint16_t> ids;
  for (const auto& call : platform::received_calls()) {
    ids.push_back(call.method_id);
  }
  return ids;
}

// The search id a Find_service_start or Find_service_stop record carries.
inline std::string search_id_of(const diag::test::Logged& record) {
  const std::string key = R"("1_string":")";
  const auto begin = record.text.find(key);
  if (begin == std::string::npos) {
    return "<none>";
  }
  const auto first = begin + key.size();
  return record.text.substr(first, record.text.find('"', first) - first);
}

// A read on its own host request thread, as the host runs it while another
// thread may cancel. finish() joins it and gives its code.
class Read_in_thread {
 public:
  Read_in_thread(ext::Extension_data_identifier& extension, ext::Record response,
                 ext::Meta_info meta = {})
      : response_(std::move(response)), thread_([this, &extension, meta = std::move(meta)] {
          code_ = extension.read(meta, response_);
        }) {}
  Read_in_thread(const Read_in_thread&) = delete;
  Read_in_thread& operator=(const Read_in_thread&) = delete;
  ~Read_in_thread() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

  Code finish() {
    thread_.join();
    return code_;
  }
  const ext::Record& response() const { return response_; }

 private:
  ext::Record response_;
  Code code_{0xEE};
  std::thread thread_;
};

// Holds the first found-service strand task of a test at its end, after its
// handler has run, until opened: the deadline guard is forced to report every
// handler, and the report of the first one waits here. Only records at warning
// level and above are written meanwhile (the sink's lock is held while waiting),
// so the other threads of a test never wait on the sink.
class Handler_gate {
 public:
  Handler_gate() {
    platform::set_log_threshold(ara::log::LogLevel::kWarn);
    platform::force_deadline_overrun(600);
    platform::Log_sink::set_observer([this](const platform::Log_record& record) {
      if (record.text.find("Find_service_handler_performance") == std::string::npos) {
        return;
      }
      std::unique_lock<std::mutex> lock(mutex_);
      ++handled_;
      changed_.notify_all();
      if (handled_ == 1) {
        changed_.wait(lock, [this] { return open_; });
      }
    });
  }
  Handler_gate(const Handler_gate&) = delete;
  Handler_gate& operator=(const Handler_gate&) = delete;
  ~Handler_gate() {
    open();
    platform::Log_sink::set_observer(nullptr);
    platform::force_deadline_overrun(std::nullopt);
  }

  // Waits until the first handler is held.
  void wait_until_held() { wait_for_handled(1); }
  void wait_for_handled(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return handled_ >= count; });
  }
  void open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }
  std::size_t handled() {
    std::lock_guard<std::mutex> lock(mutex_);
    return handled_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t handled_{0};
  bool open_{false};
};

// Runs a call on its own thread; done() tells whether it has returned.
class Call_in_thread {
 public:
  template <typename F,
            typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Call_in_thread>>>
  explicit Call_in_thread(F&& call)
      : thread_([this, call = std::forward<F>(call)]() mutable {
          call();
          std::lock_guard<std::mutex> lock(mutex_);
          done_ = true;
        }) {}
  Call_in_thread(const Call_in_thread&) = delete;
  Call_in_thread& operator=(const Call_in_thread&) = delete;
  ~Call_in_thread() { join(); }

  // Gives the call the given time to return (it must not, in the tests that
  // ask); true when it has returned.
  bool done_within(std::chrono::milliseconds time) {
    std::this_thread::sleep_for(time);
    std::lock_guard<std::mutex> lock(mutex_);
    return done_;
  }
  void join() {
    if (thread_.joinable()) {
      thread_.join();
    }
  }

 private:
  std::mutex mutex_;
  bool done_{false};
  std::thread thread_;
};

// An extension whose search's first found-service handler (for the list {A})
// is held at its end on a pool thread until gate.open(); pool_thread runs the
// pool. Open the gate and join the threads before it goes.
struct Held_first_handler {
  Held_first_handler() { gate.wait_until_held(); }

  Did_extension extension = [] {
    Did_extension started = construct_did();
    started->start_find_service("1");
    return started;
  }();
  Handler_gate gate;
  std::size_t reported = platform::report_found(service_name, {handle("A")});
  Call_in_thread pool_thread{[] { platform::run_pending_tasks(); }};
};

// Every test starts from the stand-in's defaults with a manual pool (found
// lists are handled exactly when the test runs the pool), every level logged,
// nothing recorded, and a service that answers every call with return code 0
// and the byte 05.
class Loaded_extension_test : public ::testing::Test {
 protected:
  void SetUp() override {
    static_cast<void>(plugin());
    reset();
    platform::set_pool_mode(platform::Pool_mode::manual);
    platform::set_answer({0, {0x05}});
  }

  void TearDown() override { reset(); }

  static void reset() {
    platform::Log_sink::set_observer(nullptr);
    platform::reset_runtime();
    platform::set_log_threshold(ara::log::LogLevel::kVerbose);
    platform::Log_sink::clear();
  }

  // Reports the list to every live search of the service and runs the handler.
  static std::size_t found(std::vector<vesk::com::runtime::Service_handle> handles) {
    const std::size_t reached = platform::report_found(service_name, std::move(handles));
    platform::run_pending_tasks();
    return reached;
  }

  // An extension with a search for instance "1" that found that instance.
  static Did_extension found_extension() {
    Did_extension extension = construct_did();
    extension->start_find_service("1");
    found({handle("1")});
    return extension;
  }

  // A found extension and its read of the record AA, waiting on its own thread
  // for the answer the service holds back (the service answers nothing).
  struct Waiting_read {
    Waiting_read() { platform::wait_for_held_calls(1); }

    Did_extension extension = [] {
      platform::set_answer_mode(platform::Answer_mode::never);
      return found_extension();
    }();
    Read_in_thread read{*extension, ext::Record{0xAA}};
  };
};

}  // namespace e2e
