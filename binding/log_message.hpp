#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/incidents.hpp"
#include "binding/members.hpp"
#include "host_interface/runtime_types.hpp"

// The message of one incident while it is being built: {"1_incident": record,
// "2_data": extra data}, "2_data" only once a datum is added. The JSON itself
// is built in the compiled part of the library (log_message.cpp), so code that
// emits incidents does not instantiate the JSON library.
namespace drim::com::log {

class Message {
 public:
  template <typename Incident>
  explicit Message(const Incident& incident) : Message() {
    set_incident(incident);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
  ~Message();

  // Extra data, each at the next position under "2_data".
  void add(const std::string& text);
  void add(const char* text);
  void add(const std::map<std::string, std::string>& meta_info);
  void add(const std::vector<vesk::com::runtime::Service_handle>& handles);
  // A member (a routine argument: one key per single member), or a method
  // result (a record: one "generated_type" key holding its members).
  template <typename T>
  void add(const T& value) {
    if constexpr (members::is_member<T>) {
      members::for_each_leaf(*this, value);
    } else {
      begin_result(members::leaf_count<T>());
      Result_sink sink{this};
      members::visit_leaves(value, sink);
      end_result();
    }
  }

  // One single member as the next datum (the visitor form of add).
  template <typename T>
  void operator()(const T& leaf) {
    add_leaf(members::view_of(leaf));
  }

  // The compact text; a text the JSON library refuses to dump (not valid
  // UTF-8) is replaced by the library's error text.
  std::string dump() const;
  // The same text written into `text` through a scratch text kept from one
  // dump to the next, reusing the storage of both.
  void dump(std::string& text, std::string& scratch) const;

 private:
  struct State;
  struct Result_sink {
    Message* message;
    template <typename T>
    void operator()(const T& leaf) {
      message->add_result_leaf(members::view_of(leaf));
    }
  };

  Message();

  void set_incident(const ara::com::log::incidents::Find_service_start& incident);
  void set_incident(const ara::com::log::incidents::Find_service_stop& incident);
  void set_incident(const cpp_binding::log::incidents::Find_service_result& incident);
  void set_incident(const cpp_binding::log::incidents::Find_service_handler_exception& incident);
  void set_incident(const cpp_binding::log::incidents::Find_service_handler_performance& incident);
  void set_incident(const cpp_binding::log::incidents::Service_proxy_constructed& incident);
  void set_incident(const cpp_binding::log::incidents::Method_call_request_tx& incident);
  void set_incident(const cpp_binding::log::incidents::Method_call_request_cancelled& incident);
  void set_incident(const cpp_binding::log::incidents::Method_call_response_rx& incident);
  void set_incident(const cpp_binding::log::incidents::Method_call_request_err& incident);
  void set_incident(const cpp_binding::log::incidents::Method_call_response_invalid_code& incident);
  void set_incident(
      const cpp_binding::log::incidents::Method_call_deserializer_exception& incident);

  void add_leaf(const members::Leaf_view& leaf);
  void begin_result(std::size_t leaves);
  void add_result_leaf(const members::Leaf_view& leaf);
  void end_result();

  std::unique_ptr<State> state_;
};

}  // namespace drim::com::log
