#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "call_fixture.hpp"
#include "tests/support/payloads.hpp"
#include "tests/support/replaced_allocation.hpp"

// Answers that arrive while memory is exhausted on the host's thread: the
// response handler lets nothing out into that thread, and the caller still
// learns what became of its call.
namespace {

// While set on a thread, every allocation on that thread fails.
thread_local bool exhausted = false;

}  // namespace

void* diag::test::allocate(std::size_t size) {
  if (exhausted) {
    throw std::bad_alloc();
  }
  return allocate_from_heap(size);
}

namespace {

using namespace call_test;
using diag::test::serialized_payload;
using vesk::com::runtime::Serialized_payload;

// Hands the answer to the handler with no memory left; true when something
// left the handler.
bool answer_exhausted(Handler_keeping_port& port, std::uint8_t return_code,
                      std::vector<std::uint8_t> bytes) {
  Serialized_payload payload = serialized_payload(std::move(bytes));
  bool escaped = false;
  exhausted = true;
  try {
    port.answer(return_code, std::move(payload));
  } catch (...) {
    escaped = true;
  }
  exhausted = false;
  return escaped;
}

struct Exhausted_case {
  const char* name;
  std::uint8_t return_code;
  std::vector<std::uint8_t> payload;
  std::string read_outcome;
  std::string cancel_outcome;
};

class Memory_exhaustion : public Call_fixture {};

// Without memory neither the result, nor the mapped error, nor a record can be
// built: the answer is not logged, and the call fails with the allocation
// failure, except a Cancel answered positively, which needs nothing built.
TEST_F(Memory_exhaustion, AnAnswerWithoutMemoryFailsTheCallAndLetsNothingOut) {
  const std::string out_of_memory = "other exception std::bad_alloc";
  const std::vector<Exhausted_case> cases = {
      {"good answer", 0x00, {0x07}, out_of_memory, "satisfied"},
      {"answer without result bytes", 0x00, {}, out_of_memory, "satisfied"},
      {"application error", 0x02, {0x22}, out_of_memory, out_of_memory},
      {"transport error", 0x82, {}, out_of_memory, out_of_memory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Handler_keeping_port port;
    const ara::com::internal::proxy::Method<Service::Read> read(&port);
    const ara::com::internal::proxy::Method<Service::Cancel> cancel(&port);

    auto read_future = read(Meta{});
    diag::platform::Log_sink::clear();
    EXPECT_FALSE(answer_exhausted(port, c.return_code, c.payload));
    EXPECT_TRUE(diag::platform::Log_sink::records().empty());
    EXPECT_EQ(outcome_of(read_future), c.read_outcome);

    auto cancel_future = cancel(Meta{});
    diag::platform::Log_sink::clear();
    EXPECT_FALSE(answer_exhausted(port, c.return_code, c.payload));
    EXPECT_TRUE(diag::platform::Log_sink::records().empty());
    EXPECT_EQ(outcome_of(cancel_future), c.cancel_outcome);
  }
}

}  // namespace
