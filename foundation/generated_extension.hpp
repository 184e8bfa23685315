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

#include "binding/method_traits.hpp"
#include "foundation/extension.hpp"
#include "foundation/extension_service_callback.hpp"
#include "foundation/record_codec.hpp"
#include "host_interface/future.hpp"
#include "host_interface/uds_response_code.hpp"

// The request operations every generated extension shares: the waiting loop,
// cancel, and the read of a data identifier or the start, stop and
// request_results of a routine.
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
    std::lock_guard<std::mutex> lock(cancel_mutex);
    try {
      auto call = this->with_proxy([&meta_info](P& bound) { return bound.Cancel(meta_info); });
      if (!call) {
        return false;
      }
      auto next = std::make_unique<vesk::com::Future<void>>(std::move(*call));
      cancel_future =
          std::move(next);  // the call it replaces is logged as cancelled if outstanding
    } catch (...) {
      // The call failed: the waiting operation is abandoned all the same.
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

  std::atomic<std::uint64_t> cancel_count{0};
  std::unique_ptr<vesk::com::Future<void>> cancel_future;

 private:
  std::mutex cancel_mutex;
};

// Every data-identifier extension: read calls Read and appends its result.
template <typename P>
class Data_identifier_extension : public Generated_extension<Extension_data_identifier, P> {
  using Base = Generated_extension<Extension_data_identifier, P>;
  using typename Base::Code;
  using typename Base::Service;

 public:
  Code read(const Meta_info& meta_info, Record& response) override {
    const std::uint64_t cancels_before = this->cancels_so_far();
    try {
      auto call = this->with_proxy([&meta_info](P& bound) { return bound.Read(meta_info); });
      if (!call) {
        return Code::kGeneralReject;
      }
      if (!this->wait_for_answer(*call, detail::Cancel_check::before_wait, cancels_before)) {
        return Code::kPositiveResponse;
      }
      detail::append_result(response, call->get());
      return Code::kPositiveResponse;
    } catch (const typename Service::UDSServiceFailed& error) {
      return error.member_1;
    } catch (...) {
      return Code::kGeneralReject;
    }
  }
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
    try {
      const Meta_info meta_copy = *reader.meta_info;
      auto call = send(reader, meta_copy);
      if (!call) {
        return Code::kGeneralReject;
      }
      if (!this->wait_for_answer(*call, check, cancels_before)) {
        return Code::kPositiveResponse;
      }
      take(*call);
      return Code::kPositiveResponse;
    } catch (const std::out_of_range&) {
      return Code::kIncorrectMessageLengthOrInvalidFormat;
    } catch (const typename Service::UDSServiceFailed& error) {
      return code_of(error);
    } catch (...) {
      return Code::kGeneralReject;
    }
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

  bool proxy_present() {
    return this->with_proxy([](P&) { return true; }).has_value();
  }
};

// Routines with Start, Stop, RequestResults and Cancel.
template <typename P>
class Routine_full_extension : public Routine_extension<P> {
  using Base = Routine_extension<P>;
  using typename Base::Code;
  using typename Base::Service;

 public:
  Code start(Record& request, const Meta_info& meta_info, Record& /*response*/) override {
    return this->run_operation(
        request, meta_info,
        [this](Deserialize& reader, const Meta_info& meta) {
          return this->send_start(reader, meta);
        },
        [](auto& future) { future.get(); }, [](const auto& error) { return error.member_2; },
        detail::Cancel_check::before_wait);
  }

  Code stop(Record& request, const Meta_info& meta_info, Record& /*response*/) override {
    return this->run_operation(
        request, meta_info,
        [this](Deserialize&, const Meta_info& meta) {
          return this->with_proxy([&](P& bound) { return bound.Stop(meta); });
        },
        [](auto& future) { future.get(); }, [](const auto& error) { return error.member_3; },
        detail::Cancel_check::after_wait);
  }

  Code request_results(Record& request, const Meta_info& meta_info, Record& response) override {
    return this->run_operation(
        request, meta_info,
        [this](Deserialize&, const Meta_info& meta) {
          return this->with_proxy([&](P& bound) { return bound.RequestResults(meta); });
        },
        [&response](auto& future) { detail::append_result(response, future.get()); },
        [](const auto& error) { return error.member_1; }, detail::Cancel_check::before_wait);
  }
};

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
