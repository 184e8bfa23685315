/*
 * Shared helpers for method call tests on the DataIdentifier_BasicSettingsStatus proxy. They give
 * the service and instance identity that incidents of a port built from found_handle() carry, and
 * turn a future's value or exception into one comparable string. Handler_keeping_port is a port
 * whose response handler the test fires by hand. Call_fixture resets the runtime and log sink
 * around each test and sets the threshold to verbose, so every incident is recorded. proxy()
 * builds the proxy on first use and clears the records its construction left, so a test sees only
 * its calls.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "binding/method/errors.hpp"
#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/ara_log.hpp"
#include "host_interface/host_runtime.hpp"
#include "services/d_0102/d_0102.hpp"
#include "tests/support/log_records.hpp"

namespace call_test {

namespace d_0102 = zel::services::diag::d_0102;
using Service = d_0102::DataIdentifier_BasicSettingsStatus;
using Status_proxy = d_0102::proxy::DataIdentifier_BasicSettingsStatusProxy;
using Meta = std::map<std::string, std::string>;

// found_handle is built from these texts, and received calls and logged identities are compared
// against them.
inline const char* const service_text =
    "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus";
inline const char* const instance_text = "7";

using diag::test::Logged;
using diag::test::logged;
using diag::test::logged_with_id;

// The identity every incident of a port built from found_handle() carries.
inline nlohmann::json port_service_id() {
  // The service key is "string" while the instance key is "2_string"; records are compared against
  // these exactly.
  return {{"1_id", "Service_id"}, {"string", service_text}};
}
inline nlohmann::json port_instance_id() {
  return {{"1_id", "Instance_id"}, {"2_string", instance_text}};
}

inline vesk::com::runtime::Service_handle found_handle() {
  return diag::platform::make_service_handle(service_text, instance_text);
}

// What a caller's future delivered, as one comparable text.
template <typename Future>
std::string outcome_of(Future& future) {
  // The specific catches come before std::exception, so each keeps its own text; for example, a
  // UDSServiceFailed with member_1 0x31 gives "UDSServiceFailed 49".
  try {
    // Cancel's future yields void and Read's yields a result, so the branch is chosen at compile
    // time.
    if constexpr (std::is_void_v<decltype(future.get())>) {
      future.get();
      return "satisfied";
    } else {
      return "value " + std::to_string(future.get().member_1);
    }
  } catch (const Service::UDSServiceFailed& error) {
    return "UDSServiceFailed " + std::to_string(static_cast<unsigned>(error.member_1));
  } catch (const drim::com::Transport_exception& error) {
    return "Transport_exception " + std::to_string(error.code);
  } catch (const drim::com::Service_not_available_exception&) {
    return "Service_not_available_exception";
  } catch (const std::future_error& error) {
    return "future_error " + std::to_string(error.code().value());
  } catch (const std::exception& error) {
    return std::string("other exception ") + error.what();
  }
}

inline std::string broken_promise() {
  // The text outcome_of gives for a future whose promise was destroyed without a value.
  return "future_error " + std::to_string(static_cast<int>(std::future_errc::broken_promise));
}

// A port that keeps the handler of its last call, so the test decides what the
// host answers; its call future becomes ready when the test answers.
class Handler_keeping_port : public drim::com::cpp_binding::proxy::Rport {
 public:
  Handler_keeping_port() : Rport(found_handle(), drim::com::cpp_binding::two_methods) {}

  Call_future call_method(std::uint16_t /*method_id*/,
                          vesk::com::runtime::Serialized_payload& /*request*/,
                          Response_handler& handler) override {
    // Only the last handler is kept; a second call before answer replaces the first one.
    handler_ = std::move(handler);
    call_promise_ =
        std::make_shared<vesk::com::Promise<std::shared_ptr<vesk::com::runtime::Method_call>>>();
    return call_promise_->get_future();
  }

  // Must follow a call_method. It sets the call future first, then moves the handler out before
  // invoking it, so the port holds no handler afterwards.
  void answer(std::uint8_t return_code, vesk::com::runtime::Serialized_payload payload) {
    call_promise_->set_value(nullptr);
    Response_handler handler = std::move(handler_);
    handler(return_code, std::move(payload));
  }

 private:
  Response_handler handler_;
  std::shared_ptr<vesk::com::Promise<std::shared_ptr<vesk::com::runtime::Method_call>>>
      call_promise_;
};

// A clean runtime stand-in with every level logged; a proxy of 0x0102 on demand.
class Call_fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    diag::platform::reset_runtime();
    // Verbose lets incidents of every level reach the sink.
    diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
    diag::platform::Log_sink::clear();
  }
  void TearDown() override {
    // The proxy is released first, then the runtime is reset and the records are cleared for the
    // next test.
    proxy_.reset();
    diag::platform::reset_runtime();
    diag::platform::Log_sink::clear();
  }

  Status_proxy& proxy() {
    if (!proxy_) {
      proxy_ = std::make_unique<Status_proxy>(found_handle());
      // Drops the records written while the proxy was built, so tests count only the records of
      // their calls.
      diag::platform::Log_sink::clear();
    }
    return *proxy_;
  }

  std::unique_ptr<Status_proxy> proxy_;
};

}  // namespace call_test
