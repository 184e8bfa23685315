#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "binding/log/incidents.hpp"
#include "host_interface/ara_log.hpp"
#include "host_interface/runtime_types.hpp"

// The JSON objects of the incident records and of the identifier types they hold.
//
// Each to_json builds its complete object first and only then replaces j, so a
// failure while building (an allocation failure) leaves j as it was.

namespace drim::com::json::incident {

// Adds a member whose key sorts after every key already in the object, as the
// numbered keys of a record do when added in their order: the end is its place.
template <typename Value>
void append(nlohmann::json::object_t& object, const char* key, Value&& value) {
  object.emplace_hint(object.end(), key, std::forward<Value>(value));
}

}  // namespace drim::com::json::incident

namespace vesk::com::runtime {

inline void to_json(nlohmann::json& j, const Instance_id& value) {
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", "Instance_id");
  drim::com::json::incident::append(object, "2_string", value.id);
  j = std::move(object);
}

// The second key carries no position: "string", unlike Instance_id's "2_string".
inline void to_json(nlohmann::json& j, const Service_id& value) {
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", "Service_id");
  drim::com::json::incident::append(object, "string", value.id);
  j = std::move(object);
}

// The text is written up to its first NUL; the stated size is not used. A view
// without text is written as the empty text.
inline void to_json(nlohmann::json& j, const Service_id_literal& value) {
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", "Service_id");
  drim::com::json::incident::append(object, "2_char const*",
                                    value.text != nullptr ? value.text : "");
  j = std::move(object);
}

// Asks the host's object for the service first, then for the instance. A handle
// that refers to nothing cannot be written: the message it belongs to is dropped.
inline void to_json(nlohmann::json& j, const Service_handle& value) {
  if (!value.impl) {
    throw std::invalid_argument("Service_handle without a service instance");
  }
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", "Service_handle");
  drim::com::json::incident::append(object, "2_service_id", value.impl->get_service_id());
  drim::com::json::incident::append(object, "3_instance_id", value.impl->get_instance_id());
  j = std::move(object);
}

}  // namespace vesk::com::runtime

namespace ara::com::log::incidents {

inline void to_json(nlohmann::json& j, const Find_service_start& incident) {
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", "Find_service_start");
  drim::com::json::incident::append(object, "2_service_id", incident.service_id);
  drim::com::json::incident::append(object, "3_instance_id", incident.instance_id);
  j = std::move(object);
}

inline void to_json(nlohmann::json& j, const Find_service_stop& incident) {
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", "Find_service_stop");
  drim::com::json::incident::append(object, "2_service_id", incident.service_id);
  j = std::move(object);
}

}  // namespace ara::com::log::incidents

namespace drim::com::cpp_binding::log::incidents {

namespace detail {

// The keys every record of this namespace begins with.
inline nlohmann::json::object_t incident_object(const char* id, const Service_info& info) {
  nlohmann::json::object_t object;
  drim::com::json::incident::append(object, "1_id", id);
  drim::com::json::incident::append(object, "2_service_id", info.service_id);
  drim::com::json::incident::append(object, "3_instance_id", info.instance_id);
  return object;
}

template <typename Incident>
void set_method_call(nlohmann::json& j, const char* id, const Incident& incident) {
  nlohmann::json::object_t object = incident_object(id, incident.service_info);
  drim::com::json::incident::append(object, "4_method_id", incident.method_id);
  drim::com::json::incident::append(object, "5_error_code", incident.error_code);
  j = std::move(object);
}

}  // namespace detail

inline void to_json(nlohmann::json& j, const Find_service_result& incident) {
  j = detail::incident_object("Find_service_result", incident.service_info);
}

inline void to_json(nlohmann::json& j, const Find_service_handler_exception& incident) {
  j = detail::incident_object("Find_service_handler_exception", incident.service_info);
}

inline void to_json(nlohmann::json& j, const Find_service_handler_performance& incident) {
  nlohmann::json::object_t object =
      detail::incident_object("Find_service_handler_performance", incident.service_info);
  drim::com::json::incident::append(object, "4_time", incident.time);
  j = std::move(object);
}

// The two byte fields are written as decimal texts, not as numbers.
template <typename Incident,
          std::enable_if_t<std::is_same_v<Incident, Service_proxy_constructed>, int> = 0>
void to_json(nlohmann::json& j, const Incident& incident) {
  nlohmann::json::object_t object =
      detail::incident_object("Service_proxy_constructed", incident.service_info);
  drim::com::json::incident::append(object, "4_struct4bytes",
                                    std::to_string(static_cast<unsigned>(incident.struct4bytes)));
  drim::com::json::incident::append(object, "5_utf8simple",
                                    std::to_string(static_cast<unsigned>(incident.utf8simple)));
  j = std::move(object);
}

inline void to_json(nlohmann::json& j, const Method_call_request_tx& incident) {
  nlohmann::json::object_t object =
      detail::incident_object("Method_call_request_tx", incident.service_info);
  drim::com::json::incident::append(object, "4_method_id", incident.method_id);
  j = std::move(object);
}

inline void to_json(nlohmann::json& j, const Method_call_request_cancelled& incident) {
  nlohmann::json::object_t object =
      detail::incident_object("Method_call_request_cancelled", incident.service_info);
  drim::com::json::incident::append(object, "4_method_id", incident.method_id);
  j = std::move(object);
}

inline void to_json(nlohmann::json& j, const Method_call_response_rx& incident) {
  detail::set_method_call(j, "Method_call_response_rx", incident);
}

inline void to_json(nlohmann::json& j, const Method_call_request_err& incident) {
  detail::set_method_call(j, "Method_call_request_err", incident);
}

inline void to_json(nlohmann::json& j, const Method_call_response_invalid_code& incident) {
  detail::set_method_call(j, "Method_call_response_invalid_code", incident);
}

inline void to_json(nlohmann::json& j, const Method_call_deserializer_exception& incident) {
  detail::set_method_call(j, "Method_call_deserializer_exception", incident);
}

}  // namespace drim::com::cpp_binding::log::incidents
