#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/ara_log.hpp"
#include "tests/support/catalogue_facts.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/owned_extension.hpp"
#include "tests/support/served_identifiers.hpp"

// What the fuzz targets that drive the loaded plug-in share: the plug-in loaded
// once with dlopen, the served identifiers with their good answers, an
// extension of one of them with its service found, and the reading of an input.
namespace diag::fuzz {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;
using Bytes = std::vector<std::uint8_t>;
using Code = drim::dm::types::UDSResponseCodeType;
using diag::test::Kind;
using diag::test::plugin;
using diag::test::served_identifiers;

// One served identifier with all the test tables know of it.
using Served = diag::test::Served_identifier;

// Ends the run with the broken promise named; libFuzzer keeps the input.
[[noreturn]] inline void violated(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

inline void check(bool holds, const char* what) {
  if (!holds) {
    violated(what);
  }
}

// True when `part` can be had from `whole` by leaving bytes out.
inline bool is_subsequence(const Bytes& part, const Bytes& whole) {
  std::size_t next = 0;
  for (const auto byte : whole) {
    if (next < part.size() && part[next] == byte) {
      ++next;
    }
  }
  return next == part.size();
}

// The operations the host calls; a data identifier has only read.
enum class Operation { read_or_start, stop, request_results };

// The stand-in brought back to its defaults with a manual pool (found lists are
// handled exactly when the pool is run). Restarting the pool costs thread
// starts, so this happens once every `inputs_per_reset` inputs; in between
// each input sets every answer it uses, drops what it left held and reads only
// the calls it made itself.
inline void fresh_runtime() {
  platform::reset_runtime();
  platform::set_pool_mode(platform::Pool_mode::manual);
  platform::Log_sink::clear();
}

inline constexpr unsigned inputs_per_reset = 64;

// The extension of one served identifier, built through the entry points, its
// search started on instance "1" and that instance found, answered inline
// until the target says otherwise.
class Found_extension {
 public:
  explicit Found_extension(const Served& row) : data_(row.facts.data()) {
    static unsigned inputs = 0;
    if (inputs++ % inputs_per_reset == 0) {
      fresh_runtime();
    }
    platform::set_answer_mode(platform::Answer_mode::inline_answer);
    platform::set_answer_delay(std::chrono::microseconds(0));
    calls_before_ = platform::received_calls().size();
    if (data_) {
      did_ = diag::test::owned_did(plugin(), row.facts.id);
      check(did_ != nullptr, "the factory built no extension for a served identifier");
    } else {
      rid_ = diag::test::owned_rid(plugin(), row.facts.id);
      check(rid_ != nullptr, "the factory built no extension for a served identifier");
    }
    extension().start_find_service("1");
    const std::string name = row.facts.interface_name();
    check(platform::report_found(name, {platform::make_service_handle(name, "1")}) == 1,
          "the search did not reach the extension");
    platform::run_pending_tasks();
    platform::Log_sink::clear();
  }
  Found_extension(const Found_extension&) = delete;
  Found_extension& operator=(const Found_extension&) = delete;
  ~Found_extension() {
    extension().stop_find_service();
    did_.reset();
    rid_.reset();
    platform::drop_held_calls();
    platform::wait_for_responder();
    platform::run_pending_tasks();
    platform::Log_sink::clear();
  }

  // The calls received since this extension was built, in order.
  std::vector<platform::Received_call> calls() const {
    auto all = platform::received_calls();
    all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(calls_before_));
    return all;
  }

  Code run(Operation operation, Bytes& request, const ext::Meta_info& meta, Bytes& response) {
    if (data_) {
      return did_->read(meta, response);
    }
    switch (operation) {
      case Operation::read_or_start:
        return rid_->start(request, meta, response);
      case Operation::stop:
        return rid_->stop(request, meta, response);
      case Operation::request_results:
        break;
    }
    return rid_->request_results(request, meta, response);
  }

  bool cancel(const ext::Meta_info& meta) {
    return data_ ? did_->cancel(meta) : rid_->cancel(meta);
  }

 private:
  ext::Extension& extension() {
    return data_ ? static_cast<ext::Extension&>(*did_) : static_cast<ext::Extension&>(*rid_);
  }

  bool data_;
  std::size_t calls_before_{0};
  diag::test::Owned_did did_;
  diag::test::Owned_rid rid_;
};

// What an operation of a kind sends: whether it calls a method at all, which
// one, whether that method returns a result, and which byte of the service's
// application error is this operation's code.
struct Method_of_operation {
  bool called;
  std::uint16_t id;
  bool has_result;
  std::size_t error_index;
  std::size_t error_size;
};

inline Method_of_operation method_of(Kind kind, Operation operation) {
  switch (kind) {
    case Kind::data:
      return {true, 1, true, 0, 1};
    case Kind::routine_start:
      if (operation == Operation::read_or_start) {
        return {true, 1, true, 0, 1};
      }
      return {false, 0, false, 0, 1};
    case Kind::routine_full:
      break;
  }
  switch (operation) {
    case Operation::read_or_start:
      return {true, 2, false, 1, 3};
    case Operation::stop:
      return {true, 3, false, 2, 3};
    case Operation::request_results:
      break;
  }
  return {true, 1, true, 0, 3};
}

// The operation a byte names for a row's kind.
inline Operation operation_of(const Served& row, std::uint8_t byte) {
  if (row.facts.data()) {
    return Operation::read_or_start;
  }
  return static_cast<Operation>(byte % 3);
}

// Reads the input front to back; past its end every byte is 0 and every run empty.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }

  Bytes bytes(std::size_t count) {
    const std::size_t taken = count < size_ - position_ ? count : size_ - position_;
    Bytes out(data_ + position_, data_ + position_ + taken);
    position_ += taken;
    return out;
  }

  std::string text(std::size_t count) {
    const Bytes raw = bytes(count);
    return std::string(raw.begin(), raw.end());
  }

  Bytes rest() { return bytes(size_ - position_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_{0};
};

// Loads the plug-in and reads the tables once, before the first input, with
// every log level on.
inline void initialise() {
  static_cast<void>(plugin());
  static_cast<void>(served_identifiers());
  platform::set_log_threshold(ara::log::LogLevel::kVerbose);
}

}  // namespace diag::fuzz
