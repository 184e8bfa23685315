#pragma once

#include "foundation/kinds/common.hpp"

// Routines with Start and Cancel only: the methods Cancel (0) and Start (1),
// Start returning the result.
namespace drim::com::cpp_binding {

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

}  // namespace drim::com::cpp_binding

namespace drim::dm::foundation::extension {

// Routines with Start and Cancel only: start appends Start's result; stop and
// request_results keep the interface defaults.
template <typename P>
class Routine_start_extension : public Routine_extension<P> {
  using Base = Routine_extension<P>;
  using typename Base::Code;
  using typename Base::Service;

 public:
  Code start(Record& request, const Meta_info& meta_info, Record& response) override {
    return this->run_operation(
        request, meta_info,
        [this](Deserialize& reader, const Meta_info& meta) {
          return this->send_start(reader, meta);
        },
        [&response](auto& future) { detail::append_result(response, future.get()); },
        [](const auto& error) { return error.member_1; }, detail::Cancel_check::before_wait);
  }
};

}  // namespace drim::dm::foundation::extension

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
