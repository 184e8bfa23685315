#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/discovery/discovery.hpp"
#include "binding/method/errors.hpp"
#include "binding/method/method_traits.hpp"
#include "binding/method/proxy.hpp"
#include "binding/method/return_codes.hpp"
#include "binding/someip/members.hpp"
#include "binding/someip/someip.hpp"
#include "foundation/extension.hpp"
#include "foundation/extension_service_callback.hpp"
#include "foundation/record_codec.hpp"
#include "host_interface/future.hpp"
#include "host_interface/uds_response_code.hpp"

// What the three kinds of service (data identifier; routine with Start and
// Cancel only; routine with four methods) share: the one-code application
// error, the interface descriptions, the extension state with its waiting loop
// and cancel, the routine operations, the parts of the declaration macros and
// the factory. Each kind's own proxy, extension and macro are in the header of
// that kind beside this one.
namespace drim::com::cpp_binding {

namespace detail {
inline drim::dm::types::UDSResponseCodeType payload_byte(const std::vector<std::uint8_t>& payload,
                                                         std::size_t index) {
  if (index >= payload.size()) {
    throw std::out_of_range(someip::serialization::messages::read_beyond_end);
  }
  return drim::dm::types::to_response_code(payload[index]);
}
}  // namespace detail

// The UDS response codes an application error carries, in their order: one
// for a data identifier or a routine with Start and Cancel only.
struct One_code {
  static constexpr std::size_t count = 1;
  drim::dm::types::UDSResponseCodeType member_1{};

  template <typename F>
  void for_each(F&& f) {
    f(member_1);
  }
  template <typename F>
  void for_each(F&& f) const {
    f(member_1);
  }
};

// For a routine with Start, Stop and RequestResults: the codes of a failed
// request of results, start and stop.
struct Three_codes {
  static constexpr std::size_t count = 3;
  drim::dm::types::UDSResponseCodeType member_1{};
  drim::dm::types::UDSResponseCodeType member_2{};
  drim::dm::types::UDSResponseCodeType member_3{};

  template <typename F>
  void for_each(F&& f) {
    f(member_1);
    f(member_2);
    f(member_3);
  }
  template <typename F>
  void for_each(F&& f) const {
    f(member_1);
    f(member_2);
    f(member_3);
  }
};

// The application error of a service: the codes the service named, built from
// them or from the first bytes of an error payload (further bytes are ignored;
// a shorter payload cannot be decoded). Derived::text is the what() text.
template <typename Derived, typename Codes>
class Service_failed : public Application_error_exception, public Codes {
 public:
  template <
      typename... Code,
      std::enable_if_t<sizeof...(Code) == Codes::count &&
                           (std::is_same_v<Code, drim::dm::types::UDSResponseCodeType> && ...),
                       int> = 0>
  explicit Service_failed(Code... codes) noexcept : Codes{codes...} {}

  explicit Service_failed(const std::vector<std::uint8_t>& payload) {
    std::size_t index = 0;
    this->for_each([&payload, &index](drim::dm::types::UDSResponseCodeType& code) {
      code = detail::payload_byte(payload, index++);
    });
  }

  const char* what() const noexcept override { return Derived::text; }
  int error() const noexcept override { return return_codes::application_error; }
  void serialize(someip::serialization::Serializer& serializer) const override {
    this->for_each([&serializer](drim::dm::types::UDSResponseCodeType code) {
      serializer.serialize(drim::dm::types::to_byte(code),
                           someip::serialization::service_serialization_properties);
    });
  }
};

template <typename Derived>
using One_code_error = Service_failed<Derived, One_code>;
template <typename Derived>
using Three_code_error = Service_failed<Derived, Three_codes>;

// Interface descriptions handed to the remote port: the number of methods in
// the upper 16 bits.
inline constexpr connector::Service_interface_description two_methods{0x00020000};
inline constexpr connector::Service_interface_description four_methods{0x00040000};

}  // namespace drim::com::cpp_binding

namespace drim::dm::foundation::extension {

namespace detail {

using types::UDSResponseCodeType;

constexpr auto poll_interval = std::chrono::milliseconds(1);

// When the waiting loop looks for a cancel: before each wait (read, start,
// request_results) or after each wait (stop).
enum class Cancel_check { before_wait, after_wait };

// Appends a result to the response record; on failure the record is restored
// to the size the host passed.
template <typename Output>
void append_result(Record& response, const Output& output) {
  const std::size_t size = response.size();
  try {
    Serialize(response).serialize(output);
  } catch (...) {
    response.resize(size);
    throw;
  }
}

// Reads one single Start argument from the request record by its kind:
// integers big-endian, a byte array its N bytes, a byte vector every byte left.
struct Argument_reader {
  Deserialize& reader;

  template <typename T>
  void operator()(T& value) const {
    if constexpr (drim::com::members::is_integer<T>) {
      reader.deserialize(value);
    } else if constexpr (drim::com::members::kind_of<T> == drim::com::members::Kind::byte_array) {
      for (auto& byte : value) {
        reader.deserialize(byte);
      }
    } else {
      static_assert(drim::com::members::kind_of<T> == drim::com::members::Kind::byte_vector,
                    "not a member kind");
      value.reserve(reader.remaining());
      while (reader.remaining() > 0) {
        std::uint8_t byte = 0;
        reader.deserialize(byte);
        value.push_back(byte);
      }
    }
  }
};

template <typename Arguments>
Arguments read_arguments(Deserialize& reader) {
  Arguments arguments{};
  Argument_reader read{reader};
  drim::com::members::visit_leaves(arguments, read);
  return arguments;
}

}  // namespace detail

// State and operations shared by the extensions of every kind.
template <typename Interface, typename P>
// Its destructor overrides the interface's public one, through which the host deletes:
// NOLINTNEXTLINE(cppcoreguidelines-virtual-class-destructor)
class Generated_extension : public Interface, public Extension_service_callback<P> {
 protected:
  using Service = typename P::Service;
  using Code = types::UDSResponseCodeType;

  Generated_extension() = default;

  // Stops the search and waits for its handler before anything is released:
  // the last Cancel call, then (in the base) the search handle and the proxy.
  ~Generated_extension() override {
    this->stop_search();
    cancel_future.reset();
  }

 public:
  void start_find_service(const std::string& instance) override {
    Extension_service_callback<P>::start_find_service(instance);
  }

  void stop_find_service() override { Extension_service_callback<P>::stop_find_service(); }

  // Sends Cancel without waiting and counts the cancel, which ends every
  // operation waiting now. False only when no service has been found.
  bool cancel(const Meta_info& meta_info) override {
    try {
      std::lock_guard<std::mutex> lock(cancel_mutex);
      auto call = this->with_proxy([&meta_info](P& bound) { return bound.Cancel(meta_info); });
      if (!call) {
        return false;
      }
      auto next = std::make_unique<vesk::com::Future<void>>(std::move(*call));
      cancel_future =
          std::move(next);  // the call it replaces is logged as cancelled if outstanding
    } catch (...) {
      // The lock or the call failed: the waiting operation is abandoned all the same.
    }
    count_cancel();
    return true;
  }

 protected:
  // Every cancel moves the count on, and each operation notes the count when
  // it begins: the operation is cancelled once the count differs from its
  // note. So a cancel reaches every operation waiting when it comes, also
  // when another operation begins meanwhile, and a cancel that came before an
  // operation is forgotten by it.
  void count_cancel() noexcept { cancel_count.fetch_add(1, std::memory_order_release); }

  std::uint64_t cancels_so_far() const noexcept {
    return cancel_count.load(std::memory_order_acquire);
  }

  // Polls the future in 1 ms slices until it is ready (true) or the operation,
  // begun when `cancels_before` cancels had been counted, is cancelled
  // (false). Readiness is tested first, so an answer that is already there
  // wins over a cancel, except after a stop's wait.
  template <typename Future>
  bool wait_for_answer(const Future& future, detail::Cancel_check check,
                       std::uint64_t cancels_before) const {
    for (;;) {
      if (future.is_ready()) {
        return true;
      }
      if (check == detail::Cancel_check::before_wait && cancels_so_far() != cancels_before) {
        return false;
      }
      future.wait_for(detail::poll_interval);
      if (check == detail::Cancel_check::after_wait && cancels_so_far() != cancels_before) {
        return false;
      }
    }
  }

  // The one road of every request operation: `send` makes the call (its
  // future, or nothing when there is no proxy), the future is polled until the
  // answer is there or the operation, begun when `cancels_before` cancels had
  // been counted, is cancelled (0, nothing taken), and `take` consumes the
  // answer. Whatever fails becomes a response code: a request record too short
  // for the arguments 0x13, the service's application error the code that
  // `code_of` picks from it, anything else 0x10.
  template <typename Send, typename Take, typename Code_of>
  Code answer_of(std::uint64_t cancels_before, detail::Cancel_check check, Send&& send, Take&& take,
                 Code_of&& code_of) noexcept {
    try {
      auto call = send();
      if (!call) {
        return Code::kGeneralReject;
      }
      if (!wait_for_answer(*call, check, cancels_before)) {
        return Code::kPositiveResponse;
      }
      take(*call);
      return Code::kPositiveResponse;
    } catch (const Record_too_short&) {
      return Code::kIncorrectMessageLengthOrInvalidFormat;
    } catch (const typename Service::UDSServiceFailed& error) {
      return code_of(error);
    } catch (...) {
      return Code::kGeneralReject;
    }
  }

  std::atomic<std::uint64_t> cancel_count{0};
  std::unique_ptr<vesk::com::Future<void>> cancel_future;

 private:
  std::mutex cancel_mutex;
};

// Routine operations shared by both routine forms.
template <typename P>
class Routine_extension : public Generated_extension<Extension_routine_control, P> {
  using Base = Generated_extension<Extension_routine_control, P>;

 protected:
  using typename Base::Code;
  using typename Base::Service;

  // Runs one routine operation: notes the cancels so far, copies the request
  // record into a reader (outside the handlers: a failed allocation there
  // leaves the operation), then sends, waits and reads the answer. `send`
  // returns the method's future or nothing when there is no proxy; `take`
  // consumes the ready future; `code_of` picks this operation's code of the
  // service's error.
  template <typename Send, typename Take, typename Code_of>
  Code run_operation(Record& request, const Meta_info& meta_info, Send&& send, Take&& take,
                     Code_of&& code_of, detail::Cancel_check check) {
    const std::uint64_t cancels_before = this->cancels_so_far();
    if (!this->proxy_present()) {
      return Code::kGeneralReject;
    }
    Deserialize reader(Record(request), meta_info);
    return this->answer_of(
        cancels_before, check,
        [&reader, &send] {
          const Meta_info meta_copy = *reader.meta_info;
          return send(reader, meta_copy);
        },
        std::forward<Take>(take), std::forward<Code_of>(code_of));
  }

  // Reads Start's arguments from the request record in declaration order and
  // sends Start; a record too short for them throws std::out_of_range first.
  auto send_start(Deserialize& reader, const Meta_info& meta) {
    using Arguments = drim::com::cpp_binding::method_arguments_t<typename Service::Start>;
    auto arguments = detail::read_arguments<Arguments>(reader);
    return this->with_proxy([&](P& bound) {
      return std::apply([&](const auto&... argument) { return bound.Start(meta, argument...); },
                        arguments);
    });
  }

  // Whether a proxy is there; a hand-over that cannot be locked counts as none.
  bool proxy_present() noexcept {
    try {
      return this->with_proxy([](P&) { return true; }).has_value();
    } catch (...) {
      return false;
    }
  }
};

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
    using Service_failed::Service_failed;                                                      \
    static constexpr const char* text = #Service "::UDSServiceFailed::2";                      \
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
