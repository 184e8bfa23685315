/*
 * Gives Message its compiled body. A State is created in the constructor and destroyed with the
 * Message; it owns the JSON tree and a serialization helper. set_incident writes the record under
 * "1_incident", and each add overload hands its datum to the helper, which places it in the tree.
 * add_leaf and add_result put a single member or a gathered result object as the next entry, and
 * dump turns the tree into text through get_json_dump.
 */
#include "binding/log/log_message.hpp"

#include <nlohmann/json.hpp>

#include "binding/log/incident_json.hpp"
#include "binding/log/json.hpp"
#include "binding/log/json_dump.hpp"
#include "binding/log/json_release.hpp"

// The messages are built with the JSON writers of json.hpp and json_dump.hpp; this
// unit is where the JSON library is instantiated for them, so code that emits
// incidents does not.
namespace drim::com::log {

namespace serialization = json::serialization;

// State is reached only through the unique_ptr, so the header needs no JSON type. Copying is
// deleted so a tree is never duplicated along with its owner.
struct Message::State {
  State() = default;
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  // The destructor body runs before the members are destroyed, so release empties nested
  // containers first and the json member's own teardown then meets mostly empty ones.
  ~State() { serialization::detail::release(json); }

  nlohmann::json json;
  serialization::detail::Serialization_helper helper;
};

// The public template constructor delegates here and only then calls set_incident, so the State
// exists before "1_incident" is written.
Message::Message() : state_(std::make_unique<State>()) {}

Message::~Message() = default;

// On the first call, operator[] turns the null tree into an object; writing the key again replaces
// the earlier record.
#define DIAG_SET_INCIDENT(Record) \
  void Message::set_incident(const Record& incident) { state_->json["1_incident"] = incident; }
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

void Message::add(const std::string& text) {
  // The key, its position and the conversion are all the helper's; this overload and the three
  // below differ only in the datum type they pass on.
  state_->helper.serialize_additional_args(state_->json, text);
}

void Message::add(const char* text) {
  state_->helper.serialize_additional_args(state_->json, text);
}

void Message::add(const std::map<std::string, std::string>& meta_info) {
  state_->helper.serialize_additional_args(state_->json, meta_info);
}

void Message::add(const std::vector<vesk::com::runtime::Service_handle>& handles) {
  state_->helper.serialize_additional_args(state_->json, handles);
}

void Message::add_leaf(const members::Leaf_view& leaf) {
  state_->helper.put(serialization::detail::Serialization_helper::data_of(state_->json),
                     std::string(), leaf.word, serialization::detail::member_value(leaf));
}

// The result leaves go into a separate serializer first, and its JSON is then moved in whole under
// "generated_type". The record lands as one object, and a count of zero is passed on as it stands.
void Message::add_result(const members::Leaf_view* leaves, std::size_t count) {
  serialization::Json_serializer serializer;
  serializer.put(leaves, count);
  nlohmann::json result = std::move(serializer.json);
  state_->helper.put(serialization::detail::Serialization_helper::data_of(state_->json),
                     std::string(), "generated_type", std::move(result));
}

// Dumping is const and leaves the tree as it was, so a message can be dumped more than once.
std::string Message::dump() const { return serialization::detail::get_json_dump(state_->json); }

void Message::dump(std::string& text) const {
  serialization::detail::get_json_dump(state_->json, text);
}

}  // namespace drim::com::log
