#pragma once

#include <array>
#include <cstdint>
#include <tuple>
#include <vector>

#include "binding/members.hpp"
#include "binding/method_traits.hpp"
#include "binding/service_kinds.hpp"
#include "foundation/generated_extension.hpp"

// Declaring a service: one macro per kind of identifier gives the service
// class with its methods and application error, the proxy class and the
// extension class, all in the service's namespace below zel::services::diag.
// What differs between services is only what the macro is given: the
// namespace, the service class name, the Start arguments (a parenthesised
// type list) and the members of the result record (with DIAG_MEMBERS).
//
// The service's translation unit then defines its factory with
// DIAG_SERVICE_FACTORY(<namespace>, <service class>).

#define DIAG_UNPAREN(...) __VA_ARGS__

#define DIAG_SERVICE_COMMON(ns, Service)                                                     \
  static constexpr char interface_name[] = "zel::services::diag::" #ns "::" #Service;       \
  static constexpr const char* name = #Service;

// The one-code application error, nested in the service class.
#define DIAG_ONE_CODE_ERROR(Service)                                                         \
  class UDSServiceFailed : public ::drim::com::cpp_binding::One_code_error<UDSServiceFailed> { \
   public:                                                                                   \
    using One_code_error::One_code_error;                                                    \
    static constexpr const char* text = #Service "::UDSServiceFailed::2";                   \
  };

#define DIAG_EXTENSION_CLASS(Service, Proxy_kind, Extension_kind, Interface)                  \
  namespace proxy {                                                                          \
  class Service##Proxy : public ::drim::com::cpp_binding::Proxy_kind<Service> {              \
   public:                                                                                   \
    using ::drim::com::cpp_binding::Proxy_kind<Service>::Proxy_kind;                         \
  };                                                                                         \
  }                                                                                          \
  class Service##_extension final                                                            \
      : public ::drim::dm::foundation::extension::Extension_kind<proxy::Service##Proxy> {};  \
  ::drim::dm::foundation::extension::Interface* make_extension();

// A data identifier: Cancel (0) and Read (1); the arguments after the macro's
// second are the members of Read::Output.
#define DIAG_DATA_IDENTIFIER(ns, Service, ...)                                                 \
  namespace zel::services::diag::ns {                                                          \
  struct Service {                                                                             \
    DIAG_SERVICE_COMMON(ns, Service)                                                           \
    DIAG_ONE_CODE_ERROR(Service)                                                               \
    struct Cancel : ::drim::com::cpp_binding::Method_without_application_error<0> {};          \
    struct Read : ::drim::com::cpp_binding::Method_with_application_error<Service, 1> {        \
      struct Output {                                                                          \
        __VA_ARGS__                                                                            \
      };                                                                                       \
    };                                                                                         \
  };                                                                                           \
  DIAG_EXTENSION_CLASS(Service, Data_identifier_proxy, Data_identifier_extension,              \
                       Extension_data_identifier)                                              \
  }

// A routine with Start, Stop, RequestResults and Cancel: Cancel (0),
// RequestResults (1), Start (2), Stop (3). start_arguments is a parenthesised
// list of Start's argument types; the rest are the members of
// RequestResults::Output.
#define DIAG_ROUTINE_FULL(ns, Service, start_arguments, ...)                                     \
  namespace zel::services::diag::ns {                                                            \
  struct Service {                                                                               \
    DIAG_SERVICE_COMMON(ns, Service)                                                             \
    class UDSServiceFailed                                                                       \
        : public ::drim::com::cpp_binding::Three_code_error<UDSServiceFailed> {                  \
     public:                                                                                     \
      using Three_code_error::Three_code_error;                                                  \
      static constexpr const char* text = #Service "::UDSServiceFailed::2";                     \
    };                                                                                           \
    struct Cancel : ::drim::com::cpp_binding::Method_without_application_error<0> {};            \
    struct RequestResults : ::drim::com::cpp_binding::Method_with_application_error<Service, 1> { \
      struct Output {                                                                            \
        __VA_ARGS__                                                                              \
      };                                                                                         \
    };                                                                                           \
    struct Start : ::drim::com::cpp_binding::Method_with_application_error<Service, 2> {         \
      using Arguments = std::tuple<DIAG_UNPAREN start_arguments>;                                \
    };                                                                                           \
    struct Stop : ::drim::com::cpp_binding::Method_with_application_error<Service, 3> {};        \
  };                                                                                             \
  DIAG_EXTENSION_CLASS(Service, Routine_full_proxy, Routine_full_extension,                      \
                       Extension_routine_control)                                                \
  }

// A routine with Start and Cancel only: Cancel (0) and Start (1), Start
// returning its result; the rest are the members of Start::Output.
#define DIAG_ROUTINE_START(ns, Service, start_arguments, ...)                                  \
  namespace zel::services::diag::ns {                                                          \
  struct Service {                                                                             \
    DIAG_SERVICE_COMMON(ns, Service)                                                           \
    DIAG_ONE_CODE_ERROR(Service)                                                               \
    struct Cancel : ::drim::com::cpp_binding::Method_without_application_error<0> {};          \
    struct Start : ::drim::com::cpp_binding::Method_with_application_error<Service, 1> {       \
      using Arguments = std::tuple<DIAG_UNPAREN start_arguments>;                              \
      struct Output {                                                                          \
        __VA_ARGS__                                                                            \
      };                                                                                       \
    };                                                                                         \
  };                                                                                           \
  DIAG_EXTENSION_CLASS(Service, Routine_start_proxy, Routine_start_extension,                  \
                       Extension_routine_control)                                              \
  }

// The factory of a service, in its translation unit.
#define DIAG_SERVICE_FACTORY(ns, Service, Interface)                                 \
  ::drim::dm::foundation::extension::Interface* zel::services::diag::ns::make_extension() { \
    return new Service##_extension();                                                \
  }
