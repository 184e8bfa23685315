#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/served_extension.hpp"
#include "tests/support/payloads.hpp"

// Routine request records of any length and content, with any
// meta-information, against a service that gives every method its sample
// answer inline. Per input: the code is 0x13 for a Start record too short for
// Start's arguments and 0 otherwise; nothing is called then; a call carries the
// meta-information map as the wire writes it, Start's arguments after it taken
// from the front of the record (exactly the table's payload for the sample
// record); and the result method appends the table's record.
//
// Input: [routine] [operation] [entry count] then per entry [key size] key
//        [value size] value, then the request record.
namespace {

using namespace diag::fuzz;

std::size_t routines_before() {
  std::size_t count = 0;
  for (const auto& row : served_identifiers()) {
    if (row.facts.data()) {
      ++count;
    }
  }
  return count;
}

// The length of the longest front part of `record` that `payload` holds in order.
std::size_t matched_front(const Bytes& record, const Bytes& payload) {
  std::size_t next = 0;
  for (const auto byte : payload) {
    if (next < record.size() && record[next] == byte) {
      ++next;
    }
  }
  return next;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
  initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::size_t first_routine = routines_before();
  const auto& rows = served_identifiers();
  Input input(data, size);
  const Served& row = rows[first_routine + input.byte() % (rows.size() - first_routine)];
  const Operation operation = operation_of(row, input.byte());
  ext::Meta_info meta;
  for (std::size_t entries = input.byte() % 4U; entries > 0; --entries) {
    std::string key = input.text(input.byte() % 16U);
    meta.emplace(std::move(key), input.text(input.byte() % 16U));
  }
  Bytes request = input.rest();
  const Bytes request_before = request;

  const Method_of_operation method = method_of(row.facts.kind, operation);
  const bool start = operation == Operation::read_or_start;
  const bool too_short = start && request.size() < row.fixed_length;
  const bool calls = method.called && !too_short;

  Bytes response{0xEE};
  std::uint8_t code = 0;
  std::vector<platform::Received_call> calls_received;
  {
    Found_extension extension(row);
    for (const auto& [method_id, answer] : row.sample.answers) {
      platform::set_method_answer(method_id, {0x00, answer});
    }
    code = drim::dm::types::to_byte(extension.run(operation, request, meta, response));
    calls_received = extension.calls();
  }

  check(request == request_before, "the operation changed the host's request record");
  if (code != (too_short ? 0x13 : 0x00)) {
    violated("code " + std::to_string(code) + " for a request record of " +
             std::to_string(request.size()) + " bytes");
  }
  if (!calls) {
    check(calls_received.empty(), "an operation that calls nothing called a method");
    check(response == Bytes{0xEE}, "an operation that calls nothing changed the response");
    return 0;
  }
  check(!calls_received.empty() && calls_received.front().method_id == method.id,
        "the operation did not call its method first");
  const Bytes& sent = calls_received.front().payload;
  const Bytes meta_bytes = diag::test::map_payload(meta);
  check(sent.size() >= meta_bytes.size() &&
            std::equal(meta_bytes.begin(), meta_bytes.end(), sent.begin()),
        "the call does not begin with the meta-information map");
  const Bytes arguments(sent.begin() + static_cast<std::ptrdiff_t>(meta_bytes.size()), sent.end());
  if (start) {
    if (request == row.sample.record) {
      check(arguments == row.start_payload, "the sample record gave other Start arguments");
    }
    check(matched_front(request, arguments) >= row.fixed_length,
          "Start's arguments are not taken from the front of the record");
  } else {
    check(arguments.empty(), "a method without arguments sent some");
  }
  const Bytes appended(response.begin() + 1, response.end());
  check(response.front() == 0xEE, "the host's part of the response record changed");
  if (method.has_result) {
    check(appended == row.good_record, "the sample answer appended another record");
  } else {
    check(appended.empty(), "a method without result appended to the record");
  }
  return 0;
}
