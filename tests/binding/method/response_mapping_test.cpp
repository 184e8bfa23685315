/*
 * Drives one Read or Cancel call of the proxy per scripted host answer. Each call is checked for
 * the outcome its future carries and for the two log records it leaves: the request incident and
 * one response incident. The response incident's id, level, method id, return code and data depend
 * on the answer. read_cases lists every one-byte return code, so the Read mapping is checked
 * exhaustively, and Cancel has its own shorter table. A last group scripts two answers for one
 * call, delivered inline or later through answer_held_calls, and checks that only the first answer
 * counts.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "binding/method/errors.hpp"
#include "call_fixture.hpp"

namespace {

using namespace call_test;
using ara::log::LogLevel;
using nlohmann::json;

// These helpers build the outcome strings compared with outcome_of, a kind name followed by a
// decimal number; for example, application_error(0x22) gives "UDSServiceFailed 34".
std::string value(unsigned member_1) { return "value " + std::to_string(member_1); }
std::string application_error(unsigned code) { return "UDSServiceFailed " + std::to_string(code); }
std::string transport(unsigned code) { return "Transport_exception " + std::to_string(code); }
const std::string not_available = "Service_not_available_exception";

// The full message of one response incident of the port built from found_handle().
json response_message(const char* id, std::uint16_t method_id, std::uint8_t return_code,
                      json data) {
  // method_id and return_code are stored as JSON numbers, so they compare by value with the logged
  // record.
  json message = {{"1_incident",
                   {{"1_id", id},
                    {"2_service_id", port_service_id()},
                    {"3_instance_id", port_instance_id()},
                    {"4_method_id", method_id},
                    {"5_error_code", return_code}}}};
  // A null data leaves "2_data" out entirely, which is how the successful Cancel cases expect a
  // record without data.
  if (!data.is_null()) {
    message["2_data"] = std::move(data);
  }
  return message;
}

json text_datum(const std::string& text) { return {{"1_string", text}}; }

// Pairs one scripted answer (return code and payload) with the outcome the future must carry and
// with the response record's incident id, log level and data.
struct Response_case {
  std::uint8_t return_code;
  std::vector<std::uint8_t> payload;
  std::string outcome;
  const char* incident;
  LogLevel level;
  json data;
};

const char* const decoding_failure = "Read beyond the end of the data buffer";
const char* const transport_text = "Exception: Transport exception";

// Every return code a Read can be answered with, each with its outcome and
// its one response incident.
std::vector<Response_case> read_cases() {
  // With 0x00 the payload decodes into the generated type: one byte is enough and extra bytes are
  // ignored, while an empty payload fails and yields transport 0x8A with a deserializer incident.
  // With 0x02 the first payload byte becomes the error code, so {0x31, 0xAA, 0xBB} gives
  // "UDSServiceFailed 49", and the logged text is the same for both payloads.
  std::vector<Response_case> cases = {
      {0x00,
       {0x07},
       value(7),
       "Method_call_response_rx",
       LogLevel::kDebug,
       {{"1_generated_type", {{"1_uint8", 7}}}}},
      {0x00,
       {0x07, 0xFF, 0xFF},
       value(7),
       "Method_call_response_rx",
       LogLevel::kDebug,
       {{"1_generated_type", {{"1_uint8", 7}}}}},
      {0x00,
       {},
       transport(0x8A),
       "Method_call_deserializer_exception",
       LogLevel::kError,
       text_datum(decoding_failure)},
      {0x02,
       {0x22},
       application_error(0x22),
       "Method_call_response_rx",
       LogLevel::kDebug,
       text_datum("Exception: DataIdentifier_BasicSettingsStatus::UDSServiceFailed::2")},
      {0x02,
       {0x31, 0xAA, 0xBB},
       application_error(0x31),
       "Method_call_response_rx",
       LogLevel::kDebug,
       text_datum("Exception: DataIdentifier_BasicSettingsStatus::UDSServiceFailed::2")},
      {0x02,
       {},
       transport(0x8A),
       "Method_call_deserializer_exception",
       LogLevel::kError,
       text_datum(decoding_failure)},
      {0xFF,
       {},
       not_available,
       "Method_call_request_err",
       LogLevel::kError,
       text_datum("Exception: Service not available exception")},
  };
  // Return codes 0x81, 0x82 and 0x86 pass their own code through into the transport outcome and
  // are logged as request errors.
  for (const int code : {0x81, 0x82, 0x86}) {
    cases.push_back({static_cast<std::uint8_t>(code),
                     {},
                     transport(static_cast<unsigned>(code)),
                     "Method_call_request_err",
                     LogLevel::kError,
                     text_datum(transport_text)});
  }
  // Fills in every remaining code from 1 to 0xFE. That gives 250 entries, which with the six codes
  // listed explicitly makes the 256 the test asserts.
  for (unsigned code = 1; code < 0xFF; ++code) {
    // These four codes already have explicit entries. Any other code maps to transport 0x8A with
    // an invalid-code incident, even though a payload of 0x22 is present.
    const bool recognised = code == 0x02 || code == 0x81 || code == 0x82 || code == 0x86;
    if (!recognised) {
      // A payload that would decode as an application error must not matter.
      cases.push_back({static_cast<std::uint8_t>(code),
                       {0x22},
                       transport(0x8A),
                       "Method_call_response_invalid_code",
                       LogLevel::kError,
                       text_datum(transport_text)});
    }
  }
  return cases;
}

class Response_mapping : public Call_fixture {};

TEST_F(Response_mapping, EveryReturnCodeOfReadMapsToItsOutcomeAndIncident) {
  const auto cases = read_cases();
  std::set<unsigned> covered;
  for (const auto& c : cases) {
    covered.insert(c.return_code);
  }
  // Guards the table itself, because a dropped entry would otherwise make the loop below quietly
  // test fewer codes.
  ASSERT_EQ(covered.size(), 256u);
  for (const auto& c : cases) {
    SCOPED_TRACE("return code " + std::to_string(c.return_code) + ", " +
                 std::to_string(c.payload.size()) + " payload bytes");
    // The answer is set before the call, and the sink is cleared so that each case sees only its
    // own two records.
    diag::platform::set_answer({c.return_code, c.payload});
    diag::platform::Log_sink::clear();

    auto future = proxy().Read(Meta{});
    // The answer is delivered within the Read call, so the future is expected to be ready at once.
    ASSERT_TRUE(future.is_ready());
    EXPECT_EQ(outcome_of(future), c.outcome);

    const auto records = logged();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id(), "Method_call_request_tx");
    EXPECT_EQ(records[1].context, "PORT");
    EXPECT_EQ(records[1].level, c.level);
    // Read is checked with method id 1 and Cancel below with 0.
    EXPECT_EQ(records[1].message, response_message(c.incident, 1, c.return_code, c.data))
        << records[1].message.dump();
  }
}

TEST_F(Response_mapping, CancelNeverReportsAnApplicationErrorAndIgnoresItsPayload) {
  // Cancel carries no result data, so a 0x00 answer is "satisfied" whatever payload follows and
  // logs no data. Unlike for Read, 0x02 counts here as an unrecognised code.
  const std::vector<Response_case> cases = {
      {0x00, {}, "satisfied", "Method_call_response_rx", LogLevel::kDebug, json()},
      {0x00, {0x01, 0x02, 0x03}, "satisfied", "Method_call_response_rx", LogLevel::kDebug, json()},
      {0x02,
       {0x22},
       transport(0x8A),
       "Method_call_response_invalid_code",
       LogLevel::kError,
       text_datum(transport_text)},
      {0x02,
       {},
       transport(0x8A),
       "Method_call_response_invalid_code",
       LogLevel::kError,
       text_datum(transport_text)},
      {0x86,
       {},
       transport(0x86),
       "Method_call_request_err",
       LogLevel::kError,
       text_datum(transport_text)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("return code " + std::to_string(c.return_code));
    diag::platform::set_answer({c.return_code, c.payload});
    diag::platform::Log_sink::clear();

    auto future = proxy().Cancel(Meta{});
    EXPECT_EQ(outcome_of(future), c.outcome);

    const auto records = logged();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].level, c.level);
    EXPECT_EQ(records[1].message, response_message(c.incident, 0, c.return_code, c.data))
        << records[1].message.dump();
  }
}

// A faulty host answers one call twice, inside call_method or later from its
// own thread: the first answer is the call's; the second changes nothing, logs
// nothing and lets nothing out into the host's thread.
struct Twice_case {
  // Scripts two answers to one call, together with what the first of them alone must produce.
  const char* name;
  diag::platform::Answer first;
  diag::platform::Answer second;
  std::string outcome;
  const char* incident;  // of the first answer, the only one logged
};

// Runs the call under both answer modes. In never mode the call is held until
// answer_held_calls(c.first) releases it, which must answer exactly one call.
template <typename Call>
void expect_only_the_first_answer(const Twice_case& c, Call&& call) {
  using diag::platform::Answer_mode;
  SCOPED_TRACE(c.name);
  for (const Answer_mode mode : {Answer_mode::inline_answer, Answer_mode::never}) {
    SCOPED_TRACE(mode == Answer_mode::never ? "answered later" : "answered inside call_method");
    diag::platform::set_answer_mode(mode);
    diag::platform::set_answer(c.first);
    diag::platform::set_second_answer(c.second);
    diag::platform::Log_sink::clear();

    // The optional lets the future be created inside EXPECT_NO_THROW and still be inspected
    // afterwards; decltype(call()) is the future type of Read or Cancel.
    std::optional<decltype(call())> future;
    EXPECT_NO_THROW(future.emplace(call()));
    if (mode == Answer_mode::never) {
      std::size_t answered = 0;
      // Releasing the held call runs on this test thread, which therefore plays the host's thread;
      // nothing may be thrown into it.
      EXPECT_NO_THROW(answered = diag::platform::answer_held_calls(c.first));
      EXPECT_EQ(answered, 1u);
    }
    ASSERT_TRUE(future.has_value());
    EXPECT_EQ(outcome_of(*future), c.outcome);

    const auto records = logged();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].id(), "Method_call_request_tx");
    EXPECT_EQ(records[1].id(), c.incident);
    // The response record carries the first answer's return code, which shows that the second
    // answer left no trace in the log.
    EXPECT_EQ(records[1].incident().at("5_error_code"), c.first.return_code);
  }
}

TEST_F(Response_mapping, ASecondAnswerToOneCallIsDroppedOnEveryPath) {
  const char* const rx = "Method_call_response_rx";
  const char* const request_err = "Method_call_request_err";
  const char* const undecodable = "Method_call_deserializer_exception";
  // For Read, outcome and incident come from the first answer of each pair; for example,
  // undecodable then good still yields transport 0x8A.
  const std::vector<Twice_case> read_cases = {
      {"good then good", {0x00, {0x07}}, {0x00, {0x09}}, value(7), rx},
      {"good then application error", {0x00, {0x07}}, {0x02, {0x22}}, value(7), rx},
      {"good then undecodable", {0x00, {0x07}}, {0x00, {}}, value(7), rx},
      {"application error then good", {0x02, {0x22}}, {0x00, {0x07}}, application_error(0x22), rx},
      {"undecodable then good", {0x00, {}}, {0x00, {0x07}}, transport(0x8A), undecodable},
      {"transport error then another", {0x82, {}}, {0x86, {}}, transport(0x82), request_err},
  };
  for (const auto& c : read_cases) {
    expect_only_the_first_answer(c, [this] { return proxy().Read(Meta{}); });
  }
  // 0x02 as a second Cancel answer would be an unrecognised code, yet it must be dropped without
  // being logged.
  const std::vector<Twice_case> cancel_cases = {
      {"cancel, good then good", {0x00, {}}, {0x00, {}}, "satisfied", rx},
      {"cancel, good then unrecognised", {0x00, {}}, {0x02, {0x22}}, "satisfied", rx},
      {"cancel, not available then good", {0xFF, {}}, {0x00, {}}, not_available, request_err},
  };
  for (const auto& c : cancel_cases) {
    expect_only_the_first_answer(c, [this] { return proxy().Cancel(Meta{}); });
  }
}

}  // namespace
