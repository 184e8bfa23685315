/*
 * Declares routines with four methods: the proxy, the extension, the three-code error and the
 * DIAG_ROUTINE_FULL macro, which checks the Output record and Start's argument types at compile
 * time before generating the proxy and extension classes. Each of start, stop and request_results
 * goes through Routine_extension::run_operation. That call notes the cancel count, rejects at once
 * when no proxy is there, copies the request into a reader, sends, polls until an answer or a
 * cancel, and maps any failure to a response code. The three codes of the service's error are
 * shared out by operation: member_1 for request_results, member_2 for start and member_3 for stop.
 */
#pragma once

#include "foundation/kinds/common.hpp"

// Routines with four methods: Cancel (0), RequestResults (1) returning the
// result, Start (2) and Stop (3), with the three-code application error
// (Three_code_error, beside the one-code form in common.hpp).
namespace drim::com::cpp_binding {

// Proxy of a routine with Start, Stop, RequestResults and Cancel.
template <typename S>
class Routine_full_proxy : public ara::com::internal::proxy::Proxy<S> {
 public:
  using Service = S;
  // four_methods carries 4 in its upper 16 bits. Every Method member is bound to the port the base
  // class built first.
  explicit Routine_full_proxy(const vesk::com::runtime::Service_handle& handle)
      : ara::com::internal::proxy::Proxy<S>(handle, four_methods),
        Cancel(this->port.get()),
        RequestResults(this->port.get()),
        Start(this->port.get()),
        Stop(this->port.get()) {}

  // Members are in alphabetical order, while their method numbers come from the macro: Cancel 0,
  // RequestResults 1, Start 2, Stop 3.
  ara::com::internal::proxy::Method<typename S::Cancel> Cancel;
  ara::com::internal::proxy::Method<typename S::RequestResults> RequestResults;
  ara::com::internal::proxy::Method<typename S::Start> Start;
  ara::com::internal::proxy::Method<typename S::Stop> Stop;
};

}  // namespace drim::com::cpp_binding

namespace drim::dm::foundation::extension {

// Routines with Start, Stop, RequestResults and Cancel.
template <typename P>
class Routine_full_extension : public Routine_extension<P> {
  using Base = Routine_extension<P>;
  using typename Base::Code;
  using typename Base::Service;

 public:
  // The response record is left untouched, since Start returns no result.
  Code start(Record& request, const Meta_info& meta_info, Record& /*response*/) override {
    // The take step only calls get, so a failed Start can throw there. For example, an error
    // decoded from the payload bytes {a, b, c} gives code b here.
    return this->run_operation(
        request, meta_info,
        [this](Deserialize& reader, const Meta_info& meta) {
          // Start's arguments are read from the copied request in declaration order. Integers are
          // read big-endian, a byte array takes its N bytes, and a byte vector takes every byte
          // left.
          return this->send_start(reader, meta);
        },
        [](auto& future) { future.get(); }, [](const auto& error) { return error.member_2; },
        detail::Cancel_check::before_wait);
  }

  // Stop looks for a cancel only after each 1 ms wait. So if its answer is not there at once, it
  // waits at least one slice even when a cancel has already been counted.
  Code stop(Record& request, const Meta_info& meta_info, Record& /*response*/) override {
    // With the same error bytes {a, b, c}, a failed Stop gives code c.
    return this->run_operation(
        request, meta_info,
        [this](Deserialize&, const Meta_info& meta) {
          // Stop sends only the meta info; the reader built from the request is not read.
          return this->with_proxy([&](P& bound) { return bound.Stop(meta); });
        },
        [](auto& future) { future.get(); }, [](const auto& error) { return error.member_3; },
        detail::Cancel_check::after_wait);
  }

  // On success the Output record is appended to the response; a failed serialization restores the
  // response to its size on entry.
  Code request_results(Record& request, const Meta_info& meta_info, Record& response) override {
    // With the error bytes {a, b, c}, this operation gives code a, the first code of the three.
    return this->run_operation(
        request, meta_info,
        [this](Deserialize&, const Meta_info& meta) {
          // If the proxy is gone after run_operation's check, with_proxy gives nothing and
          // answer_of still returns kGeneralReject.
          return this->with_proxy([&](P& bound) { return bound.RequestResults(meta); });
        },
        [&response](auto& future) { detail::append_result(response, future.get()); },
        [](const auto& error) { return error.member_1; }, detail::Cancel_check::before_wait);
  }
};

}  // namespace drim::dm::foundation::extension

// The three-code application error of a routine with four methods.
#define DIAG_THREE_CODE_ERROR(Service)                                                           \
  class UDSServiceFailed : public ::drim::com::cpp_binding::Three_code_error<UDSServiceFailed> { \
   public:                                                                                       \
    using Service_failed::Service_failed;                                                        \
    static constexpr const char* text = #Service "::UDSServiceFailed::2";                        \
  };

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
