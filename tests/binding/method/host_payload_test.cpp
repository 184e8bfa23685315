#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "binding/method/errors.hpp"
#include "call_fixture.hpp"
#include "host_interface/host_runtime.hpp"

// Payloads a faulty host may hand to a response handler: no buffer at all, or
// a range that does not lie inside its buffer. None of them may be read
// through; each is an empty or an undecodable payload.
namespace {

using namespace call_test;
using vesk::com::runtime::Serialized_payload;

// A payload without buffer whose range lies in the unmapped first page: any
// read through it crashes.
Serialized_payload unmapped_range_without_buffer() {
  Serialized_payload payload;
  // NOLINTNEXTLINE(performance-no-int-to-ptr): the address must be unmapped, not allocated.
  payload.begin = reinterpret_cast<const std::uint8_t*>(std::uintptr_t{0x10});
  payload.end = payload.begin + 2;
  return payload;
}

Serialized_payload in_buffer(std::vector<std::uint8_t> bytes, std::size_t first, std::size_t last) {
  Serialized_payload payload;
  payload.buffer = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
  payload.begin = payload.buffer->data() + first;
  payload.end = payload.buffer->data() + last;
  return payload;
}

// The range lies in another, live vector than the payload's buffer.
Serialized_payload range_in_other_vector(const std::vector<std::uint8_t>& other) {
  Serialized_payload payload;
  payload.buffer = std::make_shared<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{0x07});
  payload.begin = other.data();
  payload.end = other.data() + other.size();
  return payload;
}

struct Payload_case {
  const char* name;
  std::uint8_t return_code;
  std::function<Serialized_payload()> payload;
  std::string read_outcome;
  const char* read_incident;
  std::string cancel_outcome;
};

class Host_payload : public Call_fixture {};

TEST_F(Host_payload, MissingOrMisplacedPayloadIsEmptyOrUndecodableAndNeverRead) {
  const std::vector<std::uint8_t> other{0x22, 0x33};
  const std::string undecodable = "Transport_exception 138";
  const std::vector<Payload_case> cases = {
      {"no buffer, no range", 0x00, [] { return Serialized_payload{}; }, undecodable,
       "Method_call_deserializer_exception", "satisfied"},
      {"no buffer, range at an unmapped address", 0x00, unmapped_range_without_buffer, undecodable,
       "Method_call_deserializer_exception", "satisfied"},
      {"application error, no buffer", 0x02, unmapped_range_without_buffer, undecodable,
       "Method_call_deserializer_exception", undecodable},
      {"end past the buffer", 0x00, [] { return in_buffer({0x07}, 0, 4); }, undecodable,
       "Method_call_deserializer_exception", "satisfied"},
      {"begin after end", 0x00,
       [] {
         return in_buffer({0x07, 0x08}, 2, 1);
       },
       undecodable, "Method_call_deserializer_exception", "satisfied"},
      {"range in another vector", 0x00, [&other] { return range_in_other_vector(other); },
       undecodable, "Method_call_deserializer_exception", "satisfied"},
      {"application error, range in another vector", 0x02,
       [&other] { return range_in_other_vector(other); }, undecodable,
       "Method_call_deserializer_exception", undecodable},
      // The range, not the buffer's start, is the payload.
      {"range inside the buffer", 0x00,
       [] {
         return in_buffer({0x07, 0x08, 0x09}, 1, 2);
       },
       "value 8", "Method_call_response_rx", "satisfied"},
      {"application error inside the buffer", 0x02,
       [] {
         return in_buffer({0x07, 0x31}, 1, 2);
       },
       "UDSServiceFailed 49", "Method_call_response_rx", undecodable},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Handler_keeping_port port;
    const ara::com::internal::proxy::Method<Service::Read> read(&port);
    const ara::com::internal::proxy::Method<Service::Cancel> cancel(&port);

    diag::platform::Log_sink::clear();
    auto read_future = read(Meta{});
    port.answer(c.return_code, c.payload());
    EXPECT_EQ(outcome_of(read_future), c.read_outcome);
    const auto records = logged();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].id(), c.read_incident);
    EXPECT_EQ(records[1].incident().at("5_error_code"), c.return_code);

    auto cancel_future = cancel(Meta{});
    port.answer(c.return_code, c.payload());
    EXPECT_EQ(outcome_of(cancel_future), c.cancel_outcome);
  }
}

}  // namespace
