/*
 * Builds the JSON of a message directly in a heap-held tree. set_incident writes the record under
 * "1_incident", and every datum goes through next_datum. next_datum creates "2_data" as an object
 * on first use and returns the slot at the next positioned key, with counter_ advancing once per
 * datum. Result_writer fills its own object the same way with its own counter. Byte buffers become
 * arrays of numbers, and dump gives the compact text through get_json_dump.
 */
#include "binding/log_message.hpp"

#include <nlohmann/json.hpp>

#include "binding/incident_json.hpp"
#include "binding/json.hpp"

namespace drim::com::log {

namespace {

// Starting from an explicit array, a size of zero gives [] rather than null; data is not read at
// all then.
nlohmann::json byte_array(const std::uint8_t* data, std::size_t size) {
  nlohmann::json bytes = nlohmann::json::array();
  for (std::size_t k = 0; k < size; ++k) {
    bytes.push_back(data[k]);
  }
  return bytes;
}

}  // namespace

// The key is built from the counter before it advances, so keys number the entries in call order.
void Result_writer::number(const char* word, std::uint32_t value) {
  (*object_)[json::serialization::detail::positioned_key(std::to_string(counter_), word)] = value;
  ++counter_;
}

void Result_writer::write_bytes(const char* word, const std::uint8_t* data, std::size_t size) {
  (*object_)[json::serialization::detail::positioned_key(std::to_string(counter_), word)] =
      byte_array(data, size);
  ++counter_;
}

// The tree starts as null; the first operator[] turns it into an object.
Message::Message() : json_(std::make_unique<nlohmann::json>()) {}

Message::~Message() = default;

#define DIAG_SET_INCIDENT(Record)                          \
  void Message::set_incident(const Record& incident) {     \
    (*json_)["1_incident"] = incident;                     \
  }
DIAG_SET_INCIDENT(ara::com::log::incidents::Find_service_start)
DIAG_SET_INCIDENT(ara::com::log::incidents::Find_service_stop)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Find_service_result)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Find_service_handler_exception)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Find_service_handler_performance)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Service_proxy_constructed)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Method_call_request_tx)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Method_call_request_cancelled)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Method_call_response_rx)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Method_call_request_err)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Method_call_response_invalid_code)
DIAG_SET_INCIDENT(cpp_binding::log::incidents::Method_call_deserializer_exception)
#undef DIAG_SET_INCIDENT

nlohmann::json& Message::next_datum(const char* word) {
  // The first access inserts a null "2_data", which the test turns into an empty object. "2_data"
  // therefore appears only once a datum is added, and a value of any other type there is replaced.
  nlohmann::json& data = (*json_)["2_data"];
  if (!data.is_object()) {
    data = nlohmann::json::object();
  }
  nlohmann::json& value = data[json::serialization::detail::positioned_key(std::to_string(counter_), word)];
  ++counter_;
  return value;
}

void Message::add(const std::string& text) { next_datum("string") = text; }

// A null pointer is written as an empty string instead of being read.
void Message::add(const char* text) { next_datum("string") = text != nullptr ? text : ""; }

void Message::add(const std::map<std::string, std::string>& meta_info) {
  // The conversion happens before next_datum. A conversion that throws then leaves no empty slot
  // behind and no counter step, and the same order is kept for bytes and handles.
  nlohmann::json map = meta_info;
  next_datum("map") = std::move(map);
}

// Stored as a JSON number, not a character.
void Message::add(std::uint8_t value) { next_datum("uint8") = value; }

void Message::add(std::uint16_t value) { next_datum("uint16") = value; }

void Message::add_bytes(const char* word, const std::uint8_t* data, std::size_t size) {
  nlohmann::json bytes = byte_array(data, size);
  next_datum(word) = std::move(bytes);
}

void Message::add(const std::vector<vesk::com::runtime::Service_handle>& handles) {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& handle : handles) {
    list.push_back(handle);
  }
  next_datum("vector") = std::move(list);
}

// The caller fills the returned slot; it takes the next position like any other datum.
nlohmann::json& Message::begin_result() { return next_datum("generated_type"); }

std::string Message::dump() const { return json::serialization::detail::get_json_dump(*json_); }

}  // namespace drim::com::log
