#pragma once

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "binding/members.hpp"
#include "binding/method_traits.hpp"
#include "binding/service_kinds.hpp"
#include "foundation/generated_extension.hpp"

// Declaring a service. A service folder, services/<namespace>/, holds one
// header with its declaration: the record types of its result (plain structs
// with DIAG_MEMBERS, or a shared layout from services/layouts.hpp) and one of
//
//   DIAG_DATA_IDENTIFIER(namespace, Service, Output)
//   DIAG_ROUTINE_START(namespace, Service, (Start argument types...), Output)
//   DIAG_ROUTINE_FULL(namespace, Service, (Start argument types...), Output)
//
// which give, in zel::services::diag::<namespace>, the service class with its
// methods and its application error, the proxy class and the extension class.
// Output is the record of Read::Output, Start::Output or RequestResults::Output
// (named from inside the namespace). The factory, the served state and the
// table position follow from the folder and the catalogue row, in code the
// build generates (DIAG_SERVICE_FACTORY below).
namespace drim::dm::foundation::extension {

enum class Service_kind { data, routine_start, routine_full };

template <Service_kind Kind>
struct Interface_of {
  using type = Extension_routine_control;
};
template <>
struct Interface_of<Service_kind::data> {
  using type = Extension_data_identifier;
};

// The extension of a declaration, built when its kind is the catalogue row's;
// otherwise the factory's static_assert has already said so.
template <Service_kind Row_kind, typename Service, typename Extension>
typename Interface_of<Row_kind>::type* new_extension() {
  if constexpr (Service::kind == Row_kind) {
    return new Extension();
  } else {
    return nullptr;
  }
}

}  // namespace drim::dm::foundation::extension

#define DIAG_UNPAREN(...) __VA_ARGS__

#define DIAG_SERVICE_COMMON(ns, Service, service_kind)                                \
  static constexpr char interface_name[] = "zel::services::diag::" #ns "::" #Service; \
  static constexpr const char* name = #Service;                                       \
  static constexpr ::drim::dm::foundation::extension::Service_kind kind =             \
      ::drim::dm::foundation::extension::Service_kind::service_kind;

// The one-code application error, nested in the service class.
#define DIAG_ONE_CODE_ERROR(Service)                                                           \
  class UDSServiceFailed : public ::drim::com::cpp_binding::One_code_error<UDSServiceFailed> { \
   public:                                                                                     \
    using One_code_error::One_code_error;                                                      \
    static constexpr const char* text = #Service "::UDSServiceFailed::2";                      \
  };

// The three-code application error of a routine with four methods.
#define DIAG_THREE_CODE_ERROR(Service)                                                           \
  class UDSServiceFailed : public ::drim::com::cpp_binding::Three_code_error<UDSServiceFailed> { \
   public:                                                                                       \
    using Three_code_error::Three_code_error;                                                    \
    static constexpr const char* text = #Service "::UDSServiceFailed::2";                        \
  };

// The members a codec cannot handle are refused here, once, with the
// service's name, rather than deep inside the codecs.
#define DIAG_CHECK_RECORD(Service, Method, ...)                                                \
  static_assert(::drim::com::members::is_record<__VA_ARGS__>(),                                \
                #Service "::" #Method                                                          \
                         "::Output: every member must be one of uint8_t, "                     \
                         "uint16_t, uint32_t, std::array<std::uint8_t, N>, "                   \
                         "std::vector<std::uint8_t> or drim::com::members::Run<one of these, " \
                         "N>, listed with DIAG_MEMBERS");

#define DIAG_CHECK_ARGUMENTS(Service, start_arguments)                                         \
  static_assert(                                                                               \
      ::drim::com::members::is_argument_list<std::tuple<DIAG_UNPAREN start_arguments>>::value, \
      #Service                                                                                 \
      "::Start: every argument must be one of uint8_t, uint16_t, uint32_t, "                   \
      "std::array<std::uint8_t, N>, std::vector<std::uint8_t> or "                             \
      "drim::com::members::Run<one of these, N>");

#define DIAG_EXTENSION_CLASS(Service, Proxy_kind, Extension_kind)               \
  namespace proxy {                                                             \
  class Service##Proxy : public ::drim::com::cpp_binding::Proxy_kind<Service> { \
   public:                                                                      \
    using ::drim::com::cpp_binding::Proxy_kind<Service>::Proxy_kind;            \
  };                                                                            \
  }                                                                             \
  class Service##_extension final                                               \
      : public ::drim::dm::foundation::extension::Extension_kind<proxy::Service##Proxy> {};

// A data identifier: Cancel (0) and Read (1) returning the Output record.
#define DIAG_DATA_IDENTIFIER(ns, Service, ...)                                          \
  namespace zel::services::diag::ns {                                                   \
  struct Service {                                                                      \
    DIAG_SERVICE_COMMON(ns, Service, data)                                              \
    DIAG_ONE_CODE_ERROR(Service)                                                        \
    struct Cancel : ::drim::com::cpp_binding::Method_without_application_error<0> {};   \
    struct Read : ::drim::com::cpp_binding::Method_with_application_error<Service, 1> { \
      using Output = __VA_ARGS__;                                                       \
    };                                                                                  \
  };                                                                                    \
  DIAG_CHECK_RECORD(Service, Read, __VA_ARGS__)                                         \
  DIAG_EXTENSION_CLASS(Service, Data_identifier_proxy, Data_identifier_extension)       \
  }

// A routine with Start, Stop, RequestResults and Cancel: Cancel (0),
// RequestResults (1) returning the Output record, Start (2) taking the
// parenthesised argument types, Stop (3).
#define DIAG_ROUTINE_FULL(ns, Service, start_arguments, ...)                                      \
  namespace zel::services::diag::ns {                                                             \
  struct Service {                                                                                \
    DIAG_SERVICE_COMMON(ns, Service, routine_full)                                                \
    DIAG_THREE_CODE_ERROR(Service)                                                                \
    struct Cancel : ::drim::com::cpp_binding::Method_without_application_error<0> {};             \
    struct RequestResults : ::drim::com::cpp_binding::Method_with_application_error<Service, 1> { \
      using Output = __VA_ARGS__;                                                                 \
    };                                                                                            \
    struct Start : ::drim::com::cpp_binding::Method_with_application_error<Service, 2> {          \
      using Arguments = std::tuple<DIAG_UNPAREN start_arguments>;                                 \
    };                                                                                            \
    struct Stop : ::drim::com::cpp_binding::Method_with_application_error<Service, 3> {};         \
  };                                                                                              \
  DIAG_CHECK_RECORD(Service, RequestResults, __VA_ARGS__)                                         \
  DIAG_CHECK_ARGUMENTS(Service, start_arguments)                                                  \
  DIAG_EXTENSION_CLASS(Service, Routine_full_proxy, Routine_full_extension)                       \
  }

// A routine with Start and Cancel only: Cancel (0) and Start (1), Start taking
// the parenthesised argument types and returning the Output record.
#define DIAG_ROUTINE_START(ns, Service, start_arguments, ...)                            \
  namespace zel::services::diag::ns {                                                    \
  struct Service {                                                                       \
    DIAG_SERVICE_COMMON(ns, Service, routine_start)                                      \
    DIAG_ONE_CODE_ERROR(Service)                                                         \
    struct Cancel : ::drim::com::cpp_binding::Method_without_application_error<0> {};    \
    struct Start : ::drim::com::cpp_binding::Method_with_application_error<Service, 1> { \
      using Arguments = std::tuple<DIAG_UNPAREN start_arguments>;                        \
      using Output = __VA_ARGS__;                                                        \
    };                                                                                   \
  };                                                                                     \
  DIAG_CHECK_RECORD(Service, Start, __VA_ARGS__)                                         \
  DIAG_CHECK_ARGUMENTS(Service, start_arguments)                                         \
  DIAG_EXTENSION_CLASS(Service, Routine_start_proxy, Routine_start_extension)            \
  }

// The factory of one catalogue row, in the unit the build generates for its
// service folder. A row whose kind is not its declaration's stops the build
// here with the identifier in the message.
#define DIAG_SERVICE_FACTORY(row_kind, id, ns, Service)                                         \
  namespace zel::services::diag::ns {                                                           \
  static_assert(Service::kind == ::drim::dm::foundation::extension::Service_kind::row_kind,     \
                "identifier " #id " (" #ns "::" #Service "): its catalogue row says " #row_kind \
                ", its declaration is of another kind");                                        \
  ::drim::dm::foundation::extension::Interface_of<                                              \
      ::drim::dm::foundation::extension::Service_kind::row_kind>::type*                         \
  make_extension() {                                                                            \
    return ::drim::dm::foundation::extension::new_extension<                                    \
        ::drim::dm::foundation::extension::Service_kind::row_kind, Service,                     \
        Service##_extension>();                                                                 \
  }                                                                                             \
  }
