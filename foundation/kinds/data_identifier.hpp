/*
 * Declares data identifiers: the proxy, the extension and the DIAG_DATA_IDENTIFIER macro, which
 * builds a service struct with the one-code error, checks the Output record's members at compile
 * time, and generates a proxy class and a final extension class for it. The extension's read takes
 * the shared road of answer_of in Generated_extension: it calls Read through the found proxy,
 * polls in 1 ms slices with the cancel looked for before each slice, and appends the answer to the
 * response record.
 */
#pragma once

#include "foundation/kinds/common.hpp"

// Data identifiers: the methods Cancel (0) and Read (1).
namespace drim::com::cpp_binding {

// Proxy of a data identifier: members in alphabetical order of the method names.
template <typename S>
class Data_identifier_proxy : public ara::com::internal::proxy::Proxy<S> {
 public:
  using Service = S;
  // The base receives two_methods (2 in the upper 16 bits), and both Method members are bound to
  // the port the base holds, which exists by then because bases are built before members.
  explicit Data_identifier_proxy(const vesk::com::runtime::Service_handle& handle)
      : ara::com::internal::proxy::Proxy<S>(handle, two_methods),
        Cancel(this->port.get()),
        Read(this->port.get()) {}

  // Generated_extension::cancel calls this member and does not wait for its answer.
  ara::com::internal::proxy::Method<typename S::Cancel> Cancel;
  // Its future's value is the Output record that read serializes into the response.
  ara::com::internal::proxy::Method<typename S::Read> Read;
};

}  // namespace drim::com::cpp_binding

namespace drim::dm::foundation::extension {

// Every data-identifier extension: read calls Read and appends its result.
template <typename P>
class Data_identifier_extension : public Generated_extension<Extension_data_identifier, P> {
  using Base = Generated_extension<Extension_data_identifier, P>;
  using typename Base::Code;
  using typename Base::Service;

 public:
  // A cancel counted while waiting ends this with kPositiveResponse and nothing appended. A failed
  // append puts the response record back to the size the host passed.
  Code read(const Meta_info& meta_info, Record& response) override {
    // The cancel count is noted before anything is sent, so a cancel that came earlier does not
    // end this read.
    return this->answer_of(
        this->cancels_so_far(), detail::Cancel_check::before_wait,
        [this, &meta_info] {
          // with_proxy gives nothing when no service has been found, and answer_of turns that into
          // kGeneralReject.
          return this->with_proxy([&meta_info](P& bound) { return bound.Read(meta_info); });
        },
        [&response](auto& future) { detail::append_result(response, future.get()); },
        [](const auto& error) { return error.member_1; });
  }
};

}  // namespace drim::dm::foundation::extension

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
