#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "binding/method/errors.hpp"
#include "diag_platform/runtime_control.hpp"
#include "services/d_1176/d_1176.hpp"
#include "services/d_1183/d_1183.hpp"
#include "tests/binding/method/call_fixture.hpp"
#include "tests/services/result_codec.hpp"

// The monitoring record of the data-bus monitoring identifiers (0x1176 to
// 0x1192): its first byte behind its own length field, whose surplus is
// skipped, then a byte vector behind the count of its bytes. The served table
// shows one good answer per identifier; these are the edges of the record, and
// of the Read call that carries the request and brings the record.
namespace {

using namespace result_codec;
namespace d_1176 = zel::services::diag::d_1176;
using Monitoring_service = d_1176::DataIdentifier_IDSSomeipDataBusServiceNotAvailable;
using Monitoring_record = Monitoring_service::Read::Output;
static_assert(std::is_same_v<Monitoring_record,
                             zel::services::diag::d_1183::
                                 DataIdentifier_ZAZSomeipDataBusServiceNotAvailable::Read::Output>,
              "both groups of monitoring identifiers share one record");

TEST(MonitoringRecordResult, TakesTheFirstByteAndTheBytesTheSecondLengthCounts) {
  struct Case {
    const char* payload;
    const char* record;
    const char* json;
  };
  const std::vector<Case> cases = {
      {"00000001 2a 00000002 1020", "2a 1020", R"({"1_array":[42],"2_vector":[16,32]})"},
      {"00000001 2a 00000000", "2a", R"({"1_array":[42],"2_vector":[]})"},
      {"00000003 2a 5566 00000001 07", "2a 07", R"({"1_array":[42],"2_vector":[7]})"},
      {"00000001 2a 00000001 07 ffff", "2a 07", R"({"1_array":[42],"2_vector":[7]})"},
      {"00000001 05 00000002 aabb", "05 aabb", R"({"1_array":[5],"2_vector":[170,187]})"},
      {"00000001 05 00000000", "05", R"({"1_array":[5],"2_vector":[]})"},
      {"00000003 05 eeee 00000001 aa", "05 aa", R"({"1_array":[5],"2_vector":[170]})"},
      {"00000001 05 00000001 aa ccdd", "05 aa", R"({"1_array":[5],"2_vector":[170]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    ASSERT_EQ(decode_failure<Monitoring_record>(bytes_of(c.payload)), "");
    const auto output = decoded<Monitoring_record>(bytes_of(c.payload));
    EXPECT_EQ(record_of(output), bytes_of(c.record));
    EXPECT_EQ(json_of(output), c.json);
  }
}

TEST(MonitoringRecordResult, FirstBadFieldEndsTheDecodingWithItsText) {
  struct Case {
    const char* payload;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"", read_beyond_end},
      {"000000", read_beyond_end},
      {"00000001", read_beyond_end},
      {"00000002 05", read_beyond_end},       // one surplus byte announced, none sent
      {"00000003 2a 55", read_beyond_end},    // two announced, one sent
      {"00000001 2a 0000", read_beyond_end},  // the second length field cut
      {"00000001 05 0000", read_beyond_end},
      {"01000000 2a 00000000", read_beyond_end},  // a length sent least significant first
      {"ffffffff 05", read_beyond_end},
      {"00000000 2a 00000000", record_too_short},  // bytes follow, the length says none
      {"00000001 2a 00000005 0102", invalid_end},
      {"00000001 05 00000003 aabb", invalid_end},
      {"00000001 05 ffffffff", invalid_end},  // the largest count is a count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    EXPECT_EQ(decode_failure<Monitoring_record>(bytes_of(c.payload)), c.text);
  }
}

TEST(MonitoringRecordResult, RecordFollowsTheBytesAlreadyThere) {
  Monitoring_record output;
  output.member_1 = {0x05};
  output.member_2 = {0x01, 0x02};
  Bytes record{0x62, 0x11, 0x76};
  drim::dm::foundation::extension::Serialize(record).serialize(output);
  EXPECT_EQ(record, bytes_of("621176 05 0102"));

  output.member_2.clear();
  EXPECT_EQ(record_of(output), bytes_of("05"));
}

// ---- The Read call ----------------------------------------------------------------

class MonitoringRead : public call_test::Call_fixture {};

TEST_F(MonitoringRead, ALongMetaInformationValueTravelsBehindTheLengthOfItsBytes) {
  const char* const name =
      "zel::services::diag::d_1176::DataIdentifier_IDSSomeipDataBusServiceNotAvailable";
  d_1176::proxy::DataIdentifier_IDSSomeipDataBusServiceNotAvailableProxy proxy(
      diag::platform::make_service_handle(name, "1"));
  const std::string value(300, 'v');
  static_cast<void>(proxy.Read(call_test::Meta{{"a", value}}));

  const auto calls = diag::platform::received_calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0].method_id, 1);
  // The entries' 309 bytes: the key a behind its length, the value behind 00 00 01 2C.
  EXPECT_EQ(calls[0].payload, concat({{0x00, 0x00, 0x01, 0x35},
                                      {0x00, 0x00, 0x00, 0x01, 0x61},
                                      {0x00, 0x00, 0x01, 0x2C},
                                      Bytes(value.begin(), value.end())}));
}

TEST_F(MonitoringRead, TheWordInFrontOfTheAnswersBytesChangesNothing) {
  for (const std::uint32_t word : {0x00000000U, 0x00000001U, 0x80000000U, 0xFFFFFFFFU}) {
    SCOPED_TRACE(word);
    const auto answered = [word](const char* payload_hex) {
      call_test::Handler_keeping_port port;
      const ara::com::internal::proxy::Method<Monitoring_service::Read> read(&port);
      auto future = read(call_test::Meta{});
      auto payload = diag::test::serialized_payload(bytes_of(payload_hex));
      payload.tag = word;
      port.answer(0, std::move(payload));
      return future.get();
    };
    const auto output = answered("00000001 05 00000002 aabb");
    EXPECT_EQ(record_of(output), bytes_of("05 aabb"));
    EXPECT_EQ(json_of(output), R"({"1_array":[5],"2_vector":[170,187]})");
    try {
      static_cast<void>(answered("00000001 05 ffffffff"));
      ADD_FAILURE() << "an undecodable answer was delivered";
    } catch (const drim::com::Transport_exception& error) {
      EXPECT_EQ(error.code, 0x8A);
    }
  }
}

}  // namespace
