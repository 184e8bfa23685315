#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "fuzz/served_extension.hpp"

// The service's answer to every operation of every served identifier, as the
// loaded plug-in sees it. The input names the identifier, the operation, how
// the answer comes (inline, from the responder thread, never and then dropped
// or cancelled, or dropped at once), the return code and the payload. Per
// input: the operation returns; its code is 0, 0x10, 0x13 (a Start record too
// short) or the code the error payload carried; a nonzero code leaves the
// response record as the host passed it; and what a good answer appends is the
// payload without its length fields (the table's record for the sample answer).
//
// Input: [identifier] [operation | mode << 2] [return code] [host record size]
//        [request size] request bytes, then the payload.
namespace {

using namespace diag::fuzz;

enum class Mode { inline_answer, from_thread, never_then_drop, never_then_cancel, dropped };

constexpr std::uint8_t host_byte = 0xEE;

// Mostly the codes the binding tells apart; bytes from 0x80 on give any code below 0x80.
std::uint8_t return_code_of(std::uint8_t byte) {
  if (byte >= 0x80) {
    return static_cast<std::uint8_t>(byte - 0x80);
  }
  constexpr std::uint8_t codes[] = {0x00, 0x00, 0x02, 0x02, 0x81, 0x82, 0x86, 0xFF};
  return codes[byte % 8];
}

platform::Answer_mode answer_mode_of(Mode mode) {
  switch (mode) {
    case Mode::inline_answer:
      return platform::Answer_mode::inline_answer;
    case Mode::from_thread:
      return platform::Answer_mode::from_thread;
    case Mode::never_then_drop:
    case Mode::never_then_cancel:
      return platform::Answer_mode::never;
    case Mode::dropped:
      break;
  }
  return platform::Answer_mode::drop_handler;
}

// The code the operation must give, or nothing when either 0 (result
// decoded) or 0x10 (result not decodable) is right.
std::optional<std::uint8_t> expected_code(const Method_of_operation& method, bool start_too_short,
                                          Mode mode, std::uint8_t return_code, const Bytes& payload,
                                          bool sample_payload) {
  if (start_too_short) {
    return 0x13;
  }
  if (!method.called) {
    return 0x00;
  }
  if (mode == Mode::never_then_drop || mode == Mode::dropped) {
    return 0x10;
  }
  if (mode == Mode::never_then_cancel) {
    return 0x00;
  }
  if (return_code == 0x00) {
    if (!method.has_result || sample_payload) {
      return 0x00;
    }
    return std::nullopt;
  }
  if (return_code == 0x02) {
    if (payload.size() < method.error_size) {
      return 0x10;
    }
    return payload[method.error_index];
  }
  return 0x10;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  const auto& rows = served_identifiers();
  const Served& row = rows[input.byte() % rows.size()];
  const std::uint8_t selector = input.byte();
  const Operation operation = operation_of(row, static_cast<std::uint8_t>(selector & 3U));
  const auto mode = static_cast<Mode>((selector >> 2U) % 5U);
  const std::uint8_t return_code = return_code_of(input.byte());
  const Bytes host_record(input.byte() % 16U, host_byte);
  Bytes request = input.bytes(input.byte());
  const Bytes payload = input.rest();

  const Method_of_operation method = method_of(row.facts.kind, operation);
  const bool start_too_short = operation == Operation::read_or_start && !row.facts.data() &&
                               request.size() < row.fixed_length;
  const bool calls = method.called && !start_too_short;
  const auto sample = row.sample.answers.find(method.id);
  const bool sample_payload = method.has_result && return_code == 0x00 &&
                              sample != row.sample.answers.end() && sample->second == payload &&
                              method.id == row.result_method;
  const std::optional<std::uint8_t> expected =
      expected_code(method, start_too_short, mode, return_code, payload, sample_payload);

  const ext::Meta_info meta{{"k", "v"}};
  Bytes response = host_record;
  std::uint8_t code = 0;
  std::vector<platform::Received_call> calls_received;
  {
    Found_extension extension(row);
    platform::set_answer_mode(answer_mode_of(mode));
    if (method.called) {
      platform::set_method_answer(method.id, {return_code, payload});
    }
    std::optional<std::thread> helper;
    if (calls && (mode == Mode::never_then_drop || mode == Mode::never_then_cancel)) {
      helper.emplace([&extension, &meta, mode] {
        platform::wait_for_held_calls(1);
        if (mode == Mode::never_then_drop) {
          platform::drop_held_calls();
        } else {
          extension.cancel(meta);
        }
      });
    }
    code = drim::dm::types::to_byte(extension.run(operation, request, meta, response));
    if (helper) {
      helper->join();
    }
    if (mode == Mode::from_thread) {
      platform::wait_for_responder();
    }
    calls_received = extension.calls();
  }

  if (calls) {
    check(!calls_received.empty() && calls_received.front().method_id == method.id,
          "the operation did not call its method first");
  } else {
    check(calls_received.empty(), "an operation that calls nothing called a method");
  }
  if (expected) {
    if (code != *expected) {
      violated("code " + std::to_string(code) + " where " + std::to_string(*expected) +
               " is right");
    }
  } else {
    check(code == 0x00 || code == 0x10, "a good answer gave a code other than 0 or 0x10");
  }
  if (code != 0x00) {
    check(response == host_record, "a nonzero code changed the response record");
    return 0;
  }
  check(response.size() >= host_record.size() &&
            std::equal(host_record.begin(), host_record.end(), response.begin()),
        "the host's part of the response record changed");
  const Bytes appended(response.begin() + static_cast<std::ptrdiff_t>(host_record.size()),
                       response.end());
  const bool may_append = calls && method.has_result && return_code == 0x00 &&
                          (mode == Mode::inline_answer || mode == Mode::from_thread);
  if (!may_append) {
    check(appended.empty(), "an operation without a decoded result appended to the record");
  } else if (sample_payload) {
    check(appended == row.good_record, "the sample answer appended another record");
  } else {
    check(is_subsequence(appended, payload),
          "the appended record is not the payload without its length fields");
  }
  return 0;
}
