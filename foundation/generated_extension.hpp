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

// When the waiting loop looks at the cancel flag: before each wait (read,
// start, request_results) or after each wait (stop).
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

// Reads one Start argument from the request record by its type.
struct Argument_reader {
  Deserialize& reader;

  void operator()(std::uint8_t& value) const { reader.deserialize(value); }
  void operator()(std::uint16_t& value) const { reader.deserialize(value); }
  template <std::size_t N>
  void operator()(std::array<std::uint8_t, N>& bytes) const {
    for (auto& byte : bytes) {
      reader.deserialize(byte);
    }
  }
  void operator()(std::vector<std::uint8_t>& bytes) const {
    bytes.reserve(reader.remaining());
    while (reader.remaining() > 0) {
      std::uint8_t byte = 0;
      reader.deserialize(byte);
      bytes.push_back(byte);
    }
  }
};

template <typename Arguments>
Arguments read_arguments(Deserialize& reader) {
  Arguments arguments{};
  std::apply([&reader](auto&... argument) { (Argument_reader{reader}(argument), ...); }, arguments);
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

  // Sends Cancel without waiting and raises the flag the waiting operation
  // polls. False only when no service has been found.
  bool cancel(const Meta_info& meta_info) override {
    std::lock_guard<std::mutex> lock(cancel_mutex);
    try {
      auto call = this->with_proxy([&meta_info](P& bound) { return bound.Cancel(meta_info); });
      if (!call) {
        return false;
      }
      auto next = std::make_unique<vesk::com::Future<void>>(std::move(*call));
      cancel_future = std::move(next);  // the call it replaces is logged as cancelled if outstanding
    } catch (...) {
      // The call failed: the waiting operation is abandoned all the same.
    }
    cancel_requested.store(true, std::memory_order_release);
    return true;
  }

 protected:
  // A cancel that came before this operation is forgotten.
  void clear_cancel() noexcept {
    if (cancel_requested.load(std::memory_order_acquire)) {
      cancel_requested.store(false, std::memory_order_release);
    }
  }

  // Polls the future in 1 ms slices until it is ready (true) or the operation
  // is cancelled (false). Readiness is tested first, so an answer that is
  // already there wins over a cancel, except after a stop's wait.
  template <typename Future>
  bool wait_for_answer(const Future& future, detail::Cancel_check check) const {
    for (;;) {
      if (future.is_ready()) {
        return true;
      }
      if (check == detail::Cancel_check::before_wait && cancel_requested.load(std::memory_order_acquire)) {
        return false;
      }
      future.wait_for(detail::poll_interval);
      if (check == detail::Cancel_check::after_wait && cancel_requested.load(std::memory_order_acquire)) {
        return false;
      }
    }
  }

  std::atomic<bool> cancel_requested{false};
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
    this->clear_cancel();
    try {
      auto call = this->with_proxy([&meta_info](P& bound) { return bound.Read(meta_info); });
      if (!call) {
        return Code::kGeneralReject;
      }
      if (!this->wait_for_answer(*call, detail::Cancel_check::before_wait)) {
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

  // Runs one routine operation: clears the flag, copies the request record into
  // a reader (outside the handlers: a failed allocation there leaves the
  // operation), then sends, waits and reads the answer. `send` returns the
  // method's future or nothing when there is no proxy; `take` consumes the
  // ready future; `code_of` picks this operation's code of the service's error.
  template <typename Send, typename Take, typename Code_of>
  Code run_operation(Record& request, const Meta_info& meta_info, Send&& send, Take&& take,
                     Code_of&& code_of, detail::Cancel_check check) {
    this->clear_cancel();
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
      if (!this->wait_for_answer(*call, check)) {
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
        [this](Deserialize& reader, const Meta_info& meta) { return this->send_start(reader, meta); },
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
        [this](Deserialize& reader, const Meta_info& meta) { return this->send_start(reader, meta); },
        [&response](auto& future) { detail::append_result(response, future.get()); },
        [](const auto& error) { return error.member_1; }, detail::Cancel_check::before_wait);
  }
};

}  // namespace drim::dm::foundation::extension
