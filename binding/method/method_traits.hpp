#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "binding/method/return_codes.hpp"
#include "host_interface/future.hpp"

// What the call path needs to know of a service method type M:
//   M::method_id                          its id on the wire
//   M::Output (optional)                  its result record; without it the method returns void
//   M::Arguments (optional std::tuple)    its arguments after the meta-information
//   M::GetApplicationErrorExceptionPtr    the application error of a response, or null
namespace drim::com::cpp_binding {

using Meta_info = std::map<std::string, std::string>;

namespace detail {

template <typename M, typename = void>
struct method_output {
  using type = void;
};
template <typename M>
struct method_output<M, std::void_t<typename M::Output>> {
  using type = typename M::Output;
};

template <typename M, typename = void>
struct method_arguments {
  using type = std::tuple<>;
};
template <typename M>
struct method_arguments<M, std::void_t<typename M::Arguments>> {
  using type = typename M::Arguments;
};

template <typename R, typename Arguments>
struct signature_of;
template <typename R, typename... Args>
struct signature_of<R, std::tuple<Args...>> {
  using type = vesk::com::Future<R>(const Meta_info&, const Args&...);
};

}  // namespace detail

template <typename M>
using method_output_t = typename detail::method_output<M>::type;

template <typename M>
using method_arguments_t = typename detail::method_arguments<M>::type;

// The call signature of a method's proxy member.
template <typename M>
using method_signature_t =
    typename detail::signature_of<method_output_t<M>, method_arguments_t<M>>::type;

// A method whose responses can carry the service's application error.
template <typename Service, std::uint16_t Id>
struct Method_with_application_error {
  static constexpr std::uint16_t method_id = Id;

  static std::exception_ptr GetApplicationErrorExceptionPtr(
      std::uint8_t return_code, const std::vector<std::uint8_t>& payload) {
    if (return_code != return_codes::application_error) {
      return nullptr;
    }
    return std::make_exception_ptr(typename Service::UDSServiceFailed(payload));
  }
};

// A method that never reports an application error (Cancel).
template <std::uint16_t Id>
struct Method_without_application_error {
  static constexpr std::uint16_t method_id = Id;

  static std::exception_ptr GetApplicationErrorExceptionPtr(
      std::uint8_t /*return_code*/, const std::vector<std::uint8_t>& /*payload*/) {
    return nullptr;
  }
};

}  // namespace drim::com::cpp_binding
