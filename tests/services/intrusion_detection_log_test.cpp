#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "services/d_4944/d_4944.hpp"
#include "tests/services/result_codec.hpp"

// The intrusion-detection log (0x4944): 64 bytes behind a length field that
// must announce at least 64 and may announce more, the surplus being skipped.
// The record is always the 64 bytes, whatever the length field said.
namespace {

using namespace result_codec;
using Log =
    zel::services::diag::d_4944::DataIdentifier_IntrusionDetectionSystemGetLog::Read::Output;

// A length field followed by `count` bytes 00, 01, 02, ...
Bytes log_payload(std::uint32_t length, std::size_t count) {
  Bytes payload = length_field(length);
  append(payload, counting(0, count));
  return payload;
}

TEST(IntrusionDetectionLog, TakesTheFirst64BytesOfTheRecordItsLengthFieldAnnounces) {
  struct Case {
    const char* what;
    Bytes payload;
  };
  const std::vector<Case> cases = {
      {"00 00 00 40 and 64 bytes", log_payload(64, 64)},
      {"00 00 00 50 and 80 bytes: the last 16 are skipped", log_payload(0x50, 80)},
      {"a complete record of 64 followed by more bytes", log_payload(64, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(decode_failure<Log>(c.payload), "");
    EXPECT_EQ(record_of(decoded<Log>(c.payload)), counting(0, 64));
  }
}

TEST(IntrusionDetectionLog, RejectsAShortLengthFieldOrARecordThatRunsPastThePayload) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"length 63, although 64 bytes follow", log_payload(0x3F, 64), record_too_short},
      {"length 63 with 100 bytes after it", log_payload(0x3F, 100), record_too_short},
      {"length 0", log_payload(0, 64), record_too_short},
      {"length 64 with only 10 bytes", log_payload(64, 10), read_beyond_end},
      {"length 80 with only the 64 array bytes: the skip fails", log_payload(0x50, 64),
       read_beyond_end},
      // 40 00 00 00 is 1,073,741,824, not 64: its surplus is counted against the
      // bytes left before the cursor moves, and the array is fixed, so nothing
      // is sized after the sender's number.
      {"length 40 00 00 00 with 64 bytes", log_payload(0x40000000, 64), read_beyond_end},
      {"length FF FF FF FF with 64 bytes", log_payload(0xFFFFFFFF, 64), read_beyond_end},
      {"length FF FF FF FF with 1000 bytes", log_payload(0xFFFFFFFF, 1000), read_beyond_end},
      {"three bytes of the length field", Bytes{0x00, 0x00, 0x00}, read_beyond_end},
      {"one byte", Bytes{0x00}, read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<Log>(c.payload), c.text);
  }
}

}  // namespace
