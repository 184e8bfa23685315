#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "services/d_1176/d_1176.hpp"
#include "services/d_1183/d_1183.hpp"
#include "tests/services/result_codec.hpp"

// The monitoring record of the data-bus monitoring identifiers (0x1176 to
// 0x1192): its first byte behind its own length field, whose surplus is
// skipped, then a byte vector behind the count of its bytes. The served table
// shows one good answer per identifier; these are the edges of the record.
namespace {

using namespace result_codec;
using Monitoring_record =
    zel::services::diag::d_1176::DataIdentifier_IDSSomeipDataBusServiceNotAvailable::Read::Output;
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

}  // namespace
