#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host_interface/host_import.hpp"

// Identifier and payload types exchanged with the host's communication runtime.
namespace vesk::com::runtime {

// The instance text to look for, or of a found instance.
struct Instance_id {
  std::string id;
};

// The service text of a found instance.
struct Service_id {
  std::string id;
};

// Non-owning view of a service's full interface-name literal: the size of the
// character array (terminating NUL included), then the text.
struct Service_id_literal {
  std::uint64_t size;
  const char* text;
};

template <std::size_t N>
constexpr Service_id_literal make_service_id_literal(const char (&literal)[N]) noexcept {
  return Service_id_literal{N, literal};
}

// The host's object behind a found service instance. The library only asks it
// for its identifiers, through its table: the instance in the third slot, the
// service in the fourth.
class DIAG_HOST_API Service_handle_impl {
 public:
  Service_handle_impl(Service_id service_id, Instance_id instance_id);
  Service_handle_impl(const Service_handle_impl&) = delete;
  Service_handle_impl& operator=(const Service_handle_impl&) = delete;
  virtual ~Service_handle_impl();

  virtual Instance_id get_instance_id() const;
  virtual Service_id get_service_id() const;

 private:
  Service_id service_id_;
  Instance_id instance_id_;
};

// The host's shared reference to one found service instance.
struct Service_handle {
  std::shared_ptr<Service_handle_impl> impl;
};

// A request or response payload: the bytes [begin, end) inside buffer.
struct Serialized_payload {
  std::uint32_t tag{0};
  std::shared_ptr<std::vector<std::uint8_t>> buffer;
  const std::uint8_t* begin{nullptr};
  const std::uint8_t* end{nullptr};
};

// The host's record of one outstanding method call; opaque to the library.
class Method_call;

}  // namespace vesk::com::runtime

namespace drim::com::connector {

// Upper 16 bits: the number of methods of the service interface; lower 16 bits 0.
struct Service_interface_description {
  std::uint32_t value;
};

}  // namespace drim::com::connector

namespace drim::com::cpp_binding {

// The identity of one found service instance, repeated in every method-call incident.
struct Service_info {
  vesk::com::runtime::Service_id service_id;
  vesk::com::runtime::Instance_id instance_id;
};

}  // namespace drim::com::cpp_binding
