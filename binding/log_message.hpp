#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/incidents.hpp"
#include "host_interface/runtime_types.hpp"

// The message of one incident while it is being built: {"1_incident": record,
// "2_data": extra data}, "2_data" only once a datum is added. The JSON itself
// is built in the compiled part of the library (log_message.cpp), so code that
// emits incidents does not instantiate the JSON library.
namespace drim::com::log {

// Writes the members of a method result, each under a positioned key made of
// its position, an underscore and the word of its type.
class Result_writer {
 public:
  void operator()(std::uint8_t value) { number("uint8", value); }
  void operator()(std::uint16_t value) { number("uint16", value); }
  void operator()(std::uint32_t value) { number("uint32", value); }
  template <std::size_t N>
  void operator()(const std::array<std::uint8_t, N>& bytes) {
    write_bytes("array", bytes.data(), N);
  }
  void operator()(const std::vector<std::uint8_t>& bytes) {
    write_bytes("vector", bytes.data(), bytes.size());
  }

 private:
  friend class Message;
  explicit Result_writer(nlohmann::json& object) noexcept : object_(&object) {}

  void number(const char* word, std::uint32_t value);
  void write_bytes(const char* word, const std::uint8_t* data, std::size_t size);

  nlohmann::json* object_;
  std::uint64_t counter_{1};
};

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
  void add(std::uint8_t value);
  void add(std::uint16_t value);
  template <std::size_t N>
  void add(const std::array<std::uint8_t, N>& bytes) {
    add_bytes("array", bytes.data(), N);
  }
  void add(const std::vector<std::uint8_t>& bytes) { add_bytes("vector", bytes.data(), bytes.size()); }
  void add(const std::vector<vesk::com::runtime::Service_handle>& handles);
  // A method result: any record whose visit accepts a Result_writer.
  template <typename Result,
            typename = std::void_t<decltype(std::declval<const Result&>().visit(
                std::declval<Result_writer&>()))>>
  void add(const Result& result) {
    Result_writer writer(begin_result());
    result.visit(writer);
  }

  // The compact text; a text the JSON library refuses to dump (not valid
  // UTF-8) is replaced by the library's error text.
  std::string dump() const;

 private:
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
  void set_incident(const cpp_binding::log::incidents::Method_call_deserializer_exception& incident);

  void add_bytes(const char* word, const std::uint8_t* data, std::size_t size);
  // The JSON value at the next position under "2_data", with the given word.
  nlohmann::json& next_datum(const char* word);
  nlohmann::json& begin_result();

  std::unique_ptr<nlohmann::json> json_;
  std::uint32_t counter_{1};
};

}  // namespace drim::com::log
