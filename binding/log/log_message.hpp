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

#include "binding/log/incidents.hpp"
#include "binding/someip/members.hpp"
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
      // The members are gathered, on this stack when the record's type tells
      // their count, and written as one object.
      constexpr std::size_t count = members::leaf_count<T>();
      if constexpr (count > 0) {
        std::array<members::Leaf_view, count> leaves{};
        Leaf_collector collector{leaves.data(), leaves.size(), 0};
        members::visit_leaves(value, collector);
        add_result(leaves.data(), collector.count);
      } else {
        Leaf_list list;
        members::visit_leaves(value, list);
        add_result(list.leaves.data(), list.leaves.size());
      }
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
  // The same text written into `text`, in place of what it held.
  void dump(std::string& text) const;

 private:
  struct State;
  struct Leaf_list {
    std::vector<members::Leaf_view> leaves;
    template <typename T>
    void operator()(const T& leaf) {
      leaves.push_back(members::view_of(leaf));
    }
  };
  struct Leaf_collector {
    members::Leaf_view* leaves;
    std::size_t capacity;
    std::size_t count;
    template <typename T>
    void operator()(const T& leaf) noexcept {
      if (count < capacity) {
        leaves[count++] = members::view_of(leaf);
      }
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
  void add_result(const members::Leaf_view* leaves, std::size_t count);

  std::unique_ptr<State> state_;
};

}  // namespace drim::com::log
