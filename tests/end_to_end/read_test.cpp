#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "tests/end_to_end/loaded_extension.hpp"

namespace e2e {
namespace {

using Record = ext::Record;
using Level = ara::log::LogLevel;

// Adds nothing to the fixture: a manual pool, every level logged, and a default answer of return
// code 0 with byte 05.
class Read_through_plugin : public Loaded_extension_test {};

TEST_F(Read_through_plugin, AnswerIsAppendedBehindTheExistingBytesInlineAndFromAnotherThread) {
  struct Case {
    std::vector<std::uint8_t> payload;
    std::uint8_t appended;
  };
  // A good answer appends only the first payload byte behind the bytes already in the response:
  // {07, FF, FF} turns AA BB into AA BB 07. 00 and FF check both ends of the byte range.
  const Case cases[] = {{{0x05}, 0x05}, {{0x07, 0xFF, 0xFF}, 0x07}, {{0x00}, 0x00}, {{0xFF}, 0xFF}};
  // Each case runs twice, once answered inside the call and once from another thread after 200 µs,
  // so read must wait for an answer that comes later as well as one that is already there.
  for (const auto mode : {platform::Answer_mode::inline_answer, platform::Answer_mode::from_thread}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "from_thread=" << (mode == platform::Answer_mode::from_thread)
                                      << " first byte " << int(c.payload.front()));
      platform::set_answer_mode(mode);
      platform::set_answer_delay(std::chrono::microseconds(200));
      platform::set_method_answer(read_method, {0, c.payload});
      // Built after the answer is set, and inside the loop, so each case gets its own extension
      // and search; the previous one is destroyed at the end of its iteration.
      auto extension = found_extension();
      Record response{0xAA, 0xBB};
      // The meta information is only sent, so the map {"k","v"} has no effect on the appended
      // byte.
      EXPECT_EQ(extension->read({{"k", "v"}}, response), Code::kPositiveResponse);
      EXPECT_EQ(response, (Record{0xAA, 0xBB, c.appended}));
    }
  }
}

TEST_F(Read_through_plugin, SendsTheMetaInformationAsTheReadRequestPayload) {
  auto extension = found_extension();
  platform::set_method_answer(read_method, {0, {0x01}});
  Record response;
  ASSERT_EQ(extension->read({{"a", "bc"}}, response), Code::kPositiveResponse);
  ASSERT_EQ(extension->read({}, response), Code::kPositiveResponse);

  const auto calls = platform::received_calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].service, service_name);
  EXPECT_EQ(calls[0].instance, "1");
  EXPECT_EQ(calls[0].method_id, read_method);
  EXPECT_EQ(calls[0].interface_description, 0x00020000u);
  // The map is serialized big-endian. First comes a four-byte count of the bytes that follow: 11,
  // that is 4 + 1 for the key "a" (61) and 4 + 2 for the value "bc" (62 63). Each string carries
  // its own four-byte length.
  EXPECT_EQ(calls[0].payload, (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00, 0x01, 0x61, 0x00,
                                                         0x00, 0x00, 0x02, 0x62, 0x63}));
  // An empty map is just the count 0.
  EXPECT_EQ(calls[1].payload, (std::vector<std::uint8_t>{0x00, 0x00, 0x00, 0x00}));
}

// The whole request sequence of the host, with every record it writes.
TEST_F(Read_through_plugin, WholeSessionWritesTheseRecordsInOrder) {
  platform::set_method_answer(read_method, {0, {0x05}});
  auto extension = construct_did();
  extension->start_find_service("1");
  // The search id is read from the start record, because the stop record must carry the same id.
  const auto start = records_with("Find_service_start");
  ASSERT_EQ(start.size(), 1u);
  const std::string id = search_id_of(start[0]);
  found({handle("1")});
  Record response;
  ASSERT_EQ(extension->read({{"k", "v"}}, response), Code::kPositiveResponse);
  extension->stop_find_service();
  // Destroyed before the records are read, so the exact count below also proves that destruction
  // writes no record.
  extension.reset();

  const std::string identity = port_identity("1");
  // Handle and port records name the service under "string"; the start and stop records use
  // literal_json() with "2_char const*".
  const std::string service_json = R"({"1_id":"Service_id","string":")" + service_name + R"("})";
  const std::vector<std::tuple<std::string, Level, std::string>> expected = {
      {"COM", Level::kInfo,
       R"({"1_incident":{"1_id":"Find_service_start","2_service_id":)" + literal_json() +
           R"(,"3_instance_id":)" + instance_json("1") + R"(},"2_data":{"1_string":")" + id + R"("}})"},
      {"COM", Level::kInfo,
       R"({"1_incident":{"1_id":"Find_service_result",)" + identity +
           R"(},"2_data":{"1_vector":[{"1_id":"Service_handle","2_service_id":)" + service_json +
           R"(,"3_instance_id":)" + instance_json("1") + "}]}}"},
      {"PORT", Level::kInfo,
       R"({"1_incident":{"1_id":"Service_proxy_constructed",)" + identity +
           R"(,"4_struct4bytes":"1","5_utf8simple":"1"}})"},
      {"PORT", Level::kDebug,
       R"({"1_incident":{"1_id":"Method_call_request_tx",)" + identity +
           R"(,"4_method_id":1},"2_data":{"1_map":{"k":"v"}}})"},
      {"PORT", Level::kDebug,
       R"({"1_incident":{"1_id":"Method_call_response_rx",)" + identity +
           R"(,"4_method_id":1,"5_error_code":0},"2_data":{"1_generated_type":{"1_uint8":5}}})"},
      {"COM", Level::kInfo,
       R"({"1_incident":{"1_id":"Find_service_stop","2_service_id":)" + literal_json() +
           R"(},"2_data":{"1_string":")" + id + R"("}})"},
  };
  // Both debug call records are present only because the fixture logs every level.
  const auto records = platform::Log_sink::records();
  ASSERT_EQ(records.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].context_id, std::get<0>(expected[i]));
    EXPECT_EQ(records[i].level, std::get<1>(expected[i]));
    EXPECT_EQ(records[i].text, std::get<2>(expected[i]));
  }
}

TEST_F(Read_through_plugin, FailedAnswersGiveTheirCodeAndLeaveTheResponseUnchanged) {
  struct Case {
    const char* what;
    platform::Answer answer;
    Code code;
    const char* incident;
    Level level;
    const char* text;
  };
  // Return code 2 is an application error whose first byte becomes the UDS code, and extra bytes
  // are ignored. Without that byte, as with an empty good answer, the deserializer fails and the
  // read gives general reject. Transport codes, 0xFF and an unknown code all give general reject,
  // each with its own incident.
  const Case cases[] = {
      {"application error 0x31", {2, {0x31}}, Code{0x31}, "Method_call_response_rx", Level::kDebug,
       "Exception: DataIdentifier_BasicSettingsStatus::UDSServiceFailed::2"},
      {"application error 0x22 with more bytes", {2, {0x22, 0x01}}, Code{0x22}, "Method_call_response_rx",
       Level::kDebug, "Exception: DataIdentifier_BasicSettingsStatus::UDSServiceFailed::2"},
      {"application error without code", {2, {}}, Code::kGeneralReject, "Method_call_deserializer_exception",
       Level::kError, "Read beyond the end of the data buffer"},
      {"empty good answer", {0, {}}, Code::kGeneralReject, "Method_call_deserializer_exception", Level::kError,
       "Read beyond the end of the data buffer"},
      {"transport 0x81", {0x81, {}}, Code::kGeneralReject, "Method_call_request_err", Level::kError,
       "Exception: Transport exception"},
      {"transport 0x82", {0x82, {0x01}}, Code::kGeneralReject, "Method_call_request_err", Level::kError,
       "Exception: Transport exception"},
      {"transport 0x86", {0x86, {}}, Code::kGeneralReject, "Method_call_request_err", Level::kError,
       "Exception: Transport exception"},
      {"not available 0xFF", {0xFF, {}}, Code::kGeneralReject, "Method_call_request_err", Level::kError,
       "Exception: Service not available exception"},
      {"unknown code 0x05", {0x05, {0x31}}, Code::kGeneralReject, "Method_call_response_invalid_code",
       Level::kError, "Exception: Transport exception"},
  };
  // One extension serves every case in both modes, so a failed call must leave its proxy usable
  // for the next one.
  auto extension = found_extension();
  for (const auto mode : {platform::Answer_mode::inline_answer, platform::Answer_mode::from_thread}) {
    platform::set_answer_mode(mode);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (mode == platform::Answer_mode::from_thread ? " (thread)" : ""));
      // Cleared for each case so that exactly one record of the expected incident is found.
      platform::Log_sink::clear();
      platform::set_method_answer(read_method, c.answer);
      Record response{0xAA, 0xBB};
      EXPECT_EQ(extension->read({}, response), c.code);
      EXPECT_EQ(response, (Record{0xAA, 0xBB}));
      const auto records = records_with(c.incident);
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0].level, c.level);
      // The code is written in decimal, so transport 0x81 must appear as "5_error_code":129}.
      EXPECT_NE(records[0].text.find(R"("5_error_code":)" + std::to_string(c.answer.return_code) + "}"),
                std::string::npos)
          << records[0].text;
      EXPECT_NE(records[0].text.find(std::string(R"("2_data":{"1_string":")") + c.text + "\"}"),
                std::string::npos)
          << records[0].text;
    }
  }
}

TEST_F(Read_through_plugin, CallsThatCannotBeMadeOrAreNeverAnsweredGiveGeneralReject) {
  auto extension = found_extension();
  Record response{0xAA};

  // With availability 0 the read gives up before any call and writes no record.
  platform::set_availability(0);
  platform::Log_sink::clear();
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  EXPECT_TRUE(platform::received_calls().empty());
  EXPECT_TRUE(platform::Log_sink::records().empty());
  platform::set_availability(2);

  platform::set_call_throws(true);
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  platform::set_call_throws(false);

  // The host destroys the response handler unused: the promise breaks.
  platform::set_answer_mode(platform::Answer_mode::drop_handler);
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  // Only the read whose handler was dropped reached the service: neither the unavailable read nor
  // the one whose call threw is counted.
  EXPECT_EQ(called_methods(), (std::vector<std::uint16_t>{read_method}));

  // None of the three failures touched the response.
  EXPECT_EQ(response, (Record{0xAA}));
}

TEST_F(Read_through_plugin, WithoutAFoundServiceNothingIsCalledOrLogged) {
  auto extension = construct_did();
  Record response{0xAA};
  // Before any search, during a search that has found nothing, and after an empty list, the read
  // rejects without a call and leaves the response as it was.
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);  // no search yet

  extension->start_find_service("1");
  platform::Log_sink::clear();
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);  // searching, nothing found
  EXPECT_TRUE(platform::Log_sink::records().empty());

  found({});  // an empty list
  EXPECT_EQ(extension->read({}, response), Code::kGeneralReject);
  EXPECT_TRUE(platform::received_calls().empty());
  EXPECT_EQ(response, (Record{0xAA}));
}

TEST_F(Read_through_plugin, WriteAnswersPositiveAndSendsNothing) {
  auto extension = found_extension();
  Record record{0x01, 0x02};
  // Write answers positive without changing the record or calling the service.
  EXPECT_EQ(extension->write({{"k", "v"}}, record), Code::kPositiveResponse);
  EXPECT_EQ(record, (Record{0x01, 0x02}));
  EXPECT_TRUE(platform::received_calls().empty());
}

// The code byte of an application error is passed on as it came, 0 included:
// a positive response that appends nothing.
TEST_F(Read_through_plugin, AnApplicationErrorWithCodeZeroIsAPositiveResponseWithoutData) {
  auto extension = found_extension();
  platform::set_method_answer(read_method, {2, {0x00}});
  Record response{0xAA, 0xBB};
  EXPECT_EQ(extension->read({}, response), Code{0x00});
  EXPECT_EQ(response, (Record{0xAA, 0xBB}));
  const auto records = records_with("Method_call_response_rx");
  ASSERT_EQ(records.size(), 1u);
  // The record keeps return code 2, even though the read reports a positive code.
  EXPECT_NE(records[0].text.find(R"("5_error_code":2})"), std::string::npos) << records[0].text;
}

}  // namespace
}  // namespace e2e
