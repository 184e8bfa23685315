/*
 * Runs each counter-reset routine through the routine-control extension, with one test instance
 * per routine id. answer_all makes every platform method return the same code and payload. The
 * tests check that each operation sends exactly one call carrying only the encoded
 * meta-information, whatever the request holds. They check that request_results appends the
 * answer's first byte after the host byte. For return code 2 they check the mapping: a payload of
 * at least three bytes gives each operation its own code, and anything shorter gives 0x10 and a
 * deserializer incident instead of a response incident.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/services/served_fixture.hpp"

// The eight counter-reset routines run through the built plug-in: Start takes
// no argument, so no request record is read and every method sends the
// meta-information alone; the result is the first byte of the answer; and an
// application error must carry all three codes (request results, start, stop)
// to be one.
namespace {

using namespace served;
using Bytes = std::vector<std::uint8_t>;
using Meta_info = std::map<std::string, std::string>;

// The test parameter is only the routine's id; it is printed and used in instance names as hex.
struct Reset_row {
  std::uint16_t id;
};

// gtest calls this to print the parameter in failure messages, instead of dumping its raw bytes.
void PrintTo(const Reset_row& row, std::ostream* out) { *out << "0x" << hex_name(row.id); }

enum class Operation { start, stop, request_results };

class CounterResetRoutine
    : public Served_extension<drim::dm::foundation::extension::Extension_routine_control,
                              Reset_row> {
 protected:
  // Every loop below runs the operations in this order: start, stop, request_results.
  static constexpr Operation operations[] = {Operation::start, Operation::stop,
                                             Operation::request_results};

  // These are the method ids expected on the wire: start 2, stop 3, request_results 1.
  static std::uint16_t method_id(Operation operation) {
    return operation == Operation::start ? 2 : operation == Operation::stop ? 3 : 1;
  }
  static const char* name_of(Operation operation) {
    return operation == Operation::start  ? "start"
           : operation == Operation::stop ? "stop"
                                          : "request_results";
  }

  // Every method answers with this return code and payload.
  static void answer_all(std::uint8_t return_code, const Bytes& payload) {
    // Ids 0 to 3 include all three ids that method_id returns, so each operation finds the answer
    // set here.
    for (std::uint16_t method = 0; method < 4; ++method) {
      platform::set_method_answer(method, {return_code, payload});
    }
  }

  // Dispatches to the extension method for the operation, writing into the fixture's response and
  // narrowing the returned code to a byte. request_results breaks out of the switch, so every enum
  // value reaches a return.
  std::uint8_t run(Operation operation, Bytes request, const Meta_info& meta = {}) {
    switch (operation) {
      case Operation::start:
        return static_cast<std::uint8_t>(extension->start(request, meta, response));
      case Operation::stop:
        return static_cast<std::uint8_t>(extension->stop(request, meta, response));
      case Operation::request_results:
        break;
    }
    return static_cast<std::uint8_t>(extension->request_results(request, meta, response));
  }

  // Holds host_byte at the start; each test resets it before a run, so the response shows only
  // what that run appended.
  Bytes response{host_byte};
};

TEST_P(CounterResetRoutine, ReadsNoRequestRecordAndSendsTheMetaInformationAlone) {
  answer_all(0, {0x05});
  const Meta_info meta{{"a", "bc"}};
  // The expected encoding of {{"a","bc"}}. A four-byte big-endian 11 gives the length of what
  // follows: a count of 1, then key "a" behind its length 1, then value "bc" behind its length 2.
  // That is 4 + 1 + 4 + 2 = 11 bytes.
  const Bytes meta_payload{0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01,
                           0x61, 0x00, 0x00, 0x00, 0x02, 0x62, 0x63};
  for (const Bytes& request : {Bytes{}, Bytes{0x01}, Bytes(200, 0xA5)}) {
    SCOPED_TRACE(request.size());
    for (const Operation operation : operations) {
      SCOPED_TRACE(name_of(operation));
      // Comparing with the count taken before the run checks that this run sent exactly one call,
      // whatever earlier iterations sent.
      const std::size_t sent_before = platform::received_calls().size();
      response = {host_byte};
      EXPECT_EQ(run(operation, request, meta), 0);
      const auto calls = platform::received_calls();
      ASSERT_EQ(calls.size(), sent_before + 1);
      EXPECT_EQ(calls.back().method_id, method_id(operation));
      EXPECT_EQ(calls.back().payload, meta_payload);
      // Only request_results appends anything, namely 0x05 from the answer. start and stop leave
      // the response at host_byte.
      EXPECT_EQ(response, operation == Operation::request_results ? (Bytes{host_byte, 0x05})
                                                                  : Bytes{host_byte});
    }
  }
}

TEST_P(CounterResetRoutine, RequestResultsTakesTheFirstByteOfTheAnswerOnly) {
  // The bytes after the first differ between the two answers, so a result that took more than byte
  // 0 would show.
  for (const Bytes& answer : {Bytes{0x05, 0xFF, 0x01}, Bytes{0x00, 0x99, 0x17}}) {
    SCOPED_TRACE(answer.size());
    answer_all(0, answer);
    response = {host_byte};
    EXPECT_EQ(run(Operation::request_results, {}), 0);
    EXPECT_EQ(response, (Bytes{host_byte, answer[0]}));
  }
}

TEST_P(CounterResetRoutine, EachOperationReturnsItsOwnCodeOfAnApplicationError) {
  for (const Bytes& payload : {Bytes{0x31, 0x22, 0x10}, Bytes{0x31, 0x22, 0x10, 0x0A, 0x0B}}) {
    SCOPED_TRACE(payload.size());
    answer_all(2, payload);
    for (const Operation operation : operations) {
      SCOPED_TRACE(name_of(operation));
      platform::Log_sink::clear();
      response = {host_byte};
      // With the payload 31 22 10, request_results returns byte 0, start returns byte 1 and stop
      // returns byte 2. The two extra bytes of the five-byte payload change nothing.
      const std::uint8_t expected = operation == Operation::request_results ? 0x31
                                    : operation == Operation::start         ? 0x22
                                                                            : 0x10;
      EXPECT_EQ(run(operation, {}), expected);
      EXPECT_EQ(response, Bytes{host_byte});
      const auto answers = incidents("Method_call_response_rx");
      ASSERT_EQ(answers.size(), 1U);
      // The logged response names method_id(operation) and the return code 2, and its data is the
      // exception text built from row_facts().error_text().
      EXPECT_EQ(answers[0].text,
                incident_text("Method_call_response_rx", row_facts().interface_name(),
                              method_id(operation), 2,
                              text_data("Exception: " + row_facts().error_text())));
    }
  }
}

TEST_P(CounterResetRoutine, AnApplicationErrorShortOfItsThreeCodesIsAGeneralReject) {
  for (const Bytes& payload : {Bytes{0x22, 0x31}, Bytes{0x22}, Bytes{}}) {
    SCOPED_TRACE(payload.size());
    answer_all(2, payload);
    for (const Operation operation : operations) {
      SCOPED_TRACE(name_of(operation));
      platform::Log_sink::clear();
      response = {host_byte};
      // With two, one or zero codes, every operation returns 0x10 and leaves the response at
      // host_byte. The failure is logged as one deserializer incident with the read-beyond-end
      // text.
      EXPECT_EQ(run(operation, {}), 0x10);
      EXPECT_EQ(response, Bytes{host_byte});
      EXPECT_TRUE(incidents("Method_call_response_rx").empty());
      const auto failures = incidents("Method_call_deserializer_exception");
      ASSERT_EQ(failures.size(), 1U);
      EXPECT_EQ(failures[0].text,
                incident_text("Method_call_deserializer_exception", row_facts().interface_name(),
                              method_id(operation), 2,
                              text_data("Read beyond the end of the data buffer")));
    }
  }
}

// The eight routine ids; the lambda names each instance by hex_name of its id.
INSTANTIATE_TEST_SUITE_P(Routines, CounterResetRoutine,
                         ::testing::Values(Reset_row{0x0F03}, Reset_row{0xB118}, Reset_row{0xB119},
                                           Reset_row{0xB11A}, Reset_row{0xB11B}, Reset_row{0xB11C},
                                           Reset_row{0xB11D}, Reset_row{0xB11E}),
                         [](const ::testing::TestParamInfo<Reset_row>& param) {
                           return hex_name(param.param.id);
                         });

}  // namespace
