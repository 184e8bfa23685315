#pragma once

#include <cstdint>

#include "host_interface/ara_log.hpp"
#include "host_interface/runtime_types.hpp"

// Incident records of the binding. Every record is a plain structure built on
// the stack by whoever emits it and written by Dlt::trace (binding/log/log_trace.hpp)
// as one log message at the record's level; binding/log/incident_json.hpp makes its
// JSON object.

namespace ara::com::log::incidents {

struct Find_service_start {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kInfo;
  vesk::com::runtime::Service_id_literal service_id;
  vesk::com::runtime::Instance_id instance_id;
};

struct Find_service_stop {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kInfo;
  vesk::com::runtime::Service_id_literal service_id;
};

}  // namespace ara::com::log::incidents

namespace drim::com::cpp_binding::log::incidents {

// Search events: the service's full interface name and the instance searched.
struct Find_service_result {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kInfo;
  Service_info service_info;
};

// The found-service handler threw; the process is terminated afterwards.
struct Find_service_handler_exception {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kFatal;
  Service_info service_info;
};

// The found-service handler overran its deadline; `time` as the guard measured it.
struct Find_service_handler_performance {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kWarn;
  Service_info service_info;
  std::uint64_t time;
};

struct Service_proxy_constructed {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kInfo;
  Service_info service_info;
  std::uint8_t struct4bytes;
  std::uint8_t utf8simple;
};

// Method-call events of one port.
struct Method_call_request_tx {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kDebug;
  Service_info service_info;
  std::uint16_t method_id;
};

// The caller dropped its future while the call was still outstanding.
struct Method_call_request_cancelled {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kInfo;
  Service_info service_info;
  std::uint16_t method_id;
};

// A good response, or one carrying an application error.
struct Method_call_response_rx {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kDebug;
  Service_info service_info;
  std::uint16_t method_id;
  std::uint8_t error_code;
};

// The transport failed (0x81, 0x82, 0x86) or the service was not available (0xFF).
struct Method_call_request_err {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kError;
  Service_info service_info;
  std::uint16_t method_id;
  std::uint8_t error_code;
};

// A non-zero return code that is neither a transport error nor an application error.
struct Method_call_response_invalid_code {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kError;
  Service_info service_info;
  std::uint16_t method_id;
  std::uint8_t error_code;
};

// The response could not be decoded.
struct Method_call_deserializer_exception {
  static constexpr ara::log::LogLevel level = ara::log::LogLevel::kError;
  Service_info service_info;
  std::uint16_t method_id;
  std::uint8_t error_code;
};

}  // namespace drim::com::cpp_binding::log::incidents
