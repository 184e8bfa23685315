#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "binding/discovery.hpp"
#include "binding/errors.hpp"
#include "binding/method_traits.hpp"
#include "binding/proxy.hpp"
#include "binding/someip.hpp"
#include "host_interface/uds_response_code.hpp"

// The generic pieces every generated service is made of: its application error
// in the one-code and three-code forms, and the proxy of each kind of service.
namespace drim::com::cpp_binding {

namespace detail {
inline drim::dm::types::UDSResponseCodeType payload_byte(const std::vector<std::uint8_t>& payload,
                                                        std::size_t index) {
  if (index >= payload.size()) {
    throw std::out_of_range("Read beyond the end of the data buffer");
  }
  return drim::dm::types::to_response_code(payload[index]);
}
}  // namespace detail

// The application error of a data identifier or of a routine with Start and
// Cancel only: the one UDS response code the service named. Derived::text is
// the what() text.
template <typename Derived>
class One_code_error : public Application_error_exception {
 public:
  explicit One_code_error(drim::dm::types::UDSResponseCodeType code) noexcept : member_1(code) {}
  // The first payload byte is the code; further bytes are ignored.
  explicit One_code_error(const std::vector<std::uint8_t>& payload)
      : member_1(detail::payload_byte(payload, 0)) {}

  const char* what() const noexcept override { return Derived::text; }
  int error() const noexcept override { return 2; }
  void serialize(someip::serialization::Serializer& serializer) const override {
    serializer.serialize(drim::dm::types::to_byte(member_1),
                         someip::serialization::service_serialization_properties);
  }

  drim::dm::types::UDSResponseCodeType member_1;
};

// The application error of a routine with Start, Stop and RequestResults: the
// codes for a failed request of results, start and stop, in this order.
template <typename Derived>
class Three_code_error : public Application_error_exception {
 public:
  Three_code_error(drim::dm::types::UDSResponseCodeType request_results,
                   drim::dm::types::UDSResponseCodeType start,
                   drim::dm::types::UDSResponseCodeType stop) noexcept
      : member_1(request_results), member_2(start), member_3(stop) {}
  // Payload bytes 0, 1 and 2; a shorter payload cannot be decoded.
  explicit Three_code_error(const std::vector<std::uint8_t>& payload)
      : member_1(detail::payload_byte(payload, 0)),
        member_2(detail::payload_byte(payload, 1)),
        member_3(detail::payload_byte(payload, 2)) {}

  const char* what() const noexcept override { return Derived::text; }
  int error() const noexcept override { return 2; }
  void serialize(someip::serialization::Serializer& serializer) const override {
    const auto& properties = someip::serialization::service_serialization_properties;
    serializer.serialize(drim::dm::types::to_byte(member_1), properties);
    serializer.serialize(drim::dm::types::to_byte(member_2), properties);
    serializer.serialize(drim::dm::types::to_byte(member_3), properties);
  }

  drim::dm::types::UDSResponseCodeType member_1{};
  drim::dm::types::UDSResponseCodeType member_2{};
  drim::dm::types::UDSResponseCodeType member_3{};
};

// Interface descriptions handed to the remote port: the number of methods in
// the upper 16 bits.
inline constexpr connector::Service_interface_description two_methods{0x00020000};
inline constexpr connector::Service_interface_description four_methods{0x00040000};

// Proxy of a data identifier: members in alphabetical order of the method names.
template <typename S>
class Data_identifier_proxy : public ara::com::internal::proxy::Proxy<S> {
 public:
  using Service = S;
  explicit Data_identifier_proxy(const vesk::com::runtime::Service_handle& handle)
      : ara::com::internal::proxy::Proxy<S>(handle, two_methods),
        Cancel(this->port.get()),
        Read(this->port.get()) {}

  ara::com::internal::proxy::Method<typename S::Cancel> Cancel;
  ara::com::internal::proxy::Method<typename S::Read> Read;
};

// Proxy of a routine with Start and Cancel only.
template <typename S>
class Routine_start_proxy : public ara::com::internal::proxy::Proxy<S> {
 public:
  using Service = S;
  explicit Routine_start_proxy(const vesk::com::runtime::Service_handle& handle)
      : ara::com::internal::proxy::Proxy<S>(handle, two_methods),
        Cancel(this->port.get()),
        Start(this->port.get()) {}

  ara::com::internal::proxy::Method<typename S::Cancel> Cancel;
  ara::com::internal::proxy::Method<typename S::Start> Start;
};

// Proxy of a routine with Start, Stop, RequestResults and Cancel.
template <typename S>
class Routine_full_proxy : public ara::com::internal::proxy::Proxy<S> {
 public:
  using Service = S;
  explicit Routine_full_proxy(const vesk::com::runtime::Service_handle& handle)
      : ara::com::internal::proxy::Proxy<S>(handle, four_methods),
        Cancel(this->port.get()),
        RequestResults(this->port.get()),
        Start(this->port.get()),
        Stop(this->port.get()) {}

  ara::com::internal::proxy::Method<typename S::Cancel> Cancel;
  ara::com::internal::proxy::Method<typename S::RequestResults> RequestResults;
  ara::com::internal::proxy::Method<typename S::Start> Start;
  ara::com::internal::proxy::Method<typename S::Stop> Stop;
};

}  // namespace drim::com::cpp_binding
