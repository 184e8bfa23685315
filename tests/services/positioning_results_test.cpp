/*
 * Checks decoding of the two positioning results. mm_payload lays out the twelve MM position
 * arrays, with member k holding the next size_of(k) of the bytes 1 to 25. Each array sits behind a
 * 4-byte length field that a Field override can change or follow with surplus. The tests compare
 * the re-serialized record, the JSON key order and the refusal texts. The system status is fed
 * counted raw bytes and checked member by member, as JSON, and when cut short.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "services/d_14a2/d_14a2.hpp"
#include "services/d_14a3/d_14a3.hpp"
#include "tests/services/result_codec.hpp"

// Positioning records: the MM position (0x14A2), twelve byte arrays of
// different sizes each behind its own length field, and the system status
// (0x14A3), ten raw members of 8 and 16 bits.
namespace {

using namespace result_codec;
using Mm_position = zel::services::diag::d_14a2::DataIdentifier_PositioningMMPos::Read::Output;
using System_status =
    zel::services::diag::d_14a3::DataIdentifier_PositioningStatusSystem::Read::Output;

// Member sizes in record order. They sum to 25, so the default payload is 12 × 4 + 25 = 73 bytes.
constexpr std::array<std::size_t, 12> sizes{5, 5, 3, 1, 3, 1, 1, 1, 1, 1, 1, 2};

// The size of member k, counted from 1.
constexpr std::size_t size_of(int k) { return sizes[static_cast<std::size_t>(k - 1)]; }

// The record bytes 1, 2, ..., 25: member k holds the next sizes[k - 1] of them.
Bytes member_bytes(int k) {
  // Member k starts at 1 plus the sizes before it. For k = 3 that is 1 + 5 + 5 = 11, so member_3
  // holds 11, 12 and 13.
  std::uint8_t first = 1;
  for (int j = 1; j < k; ++j) {
    first = static_cast<std::uint8_t>(first + size_of(j));
  }
  return counting(first, size_of(k));
}

// The twelve arrays; members not named in `fields` are sent with the length
// of their size.
Bytes mm_payload(const std::map<int, Field>& fields = {}) {
  std::vector<Bytes> members;
  for (int k = 1; k <= 12; ++k) {
    members.push_back(member_bytes(k));
  }
  return arrays_payload(members, fields);
}

TEST(MmPositionResult, LogsTheTwelveArraysWithTheKeysOf10To12First) {
  const Bytes payload = mm_payload();
  ASSERT_EQ(payload.size(), 73U);
  const auto output = decoded<Mm_position>(payload);
  EXPECT_EQ(record_of(output), counting(1, 25));
  const std::string json = json_of(output);
  EXPECT_EQ(json,
            R"({"10_array":[22],"11_array":[23],"12_array":[24,25],"1_array":[1,2,3,4,5],)"
            R"("2_array":[6,7,8,9,10],"3_array":[11,12,13],"4_array":[14],"5_array":[15,16,17],)"
            R"("6_array":[18],"7_array":[19],"8_array":[20],"9_array":[21]})");
  // Keys are sorted as text and '0' sorts before '_', so 10_array to 12_array come before 1_array.
  EXPECT_EQ(key_positions(json), (std::vector<int>{10, 11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(MmPositionResult, SkipsTheSurplusALengthFieldAnnouncesAndIgnoresBytesAfterTheLast) {
  struct Case {
    const char* what;
    Bytes payload;
  };
  // Each override keeps the member's bytes and adds surplus to match the larger length, as {7, 2}
  // does on the 5-byte member_1, so every payload still decodes to 1 to 25.
  const std::vector<Case> cases = {
      {"member_1 length 7 and 7 bytes: member_2's length field follows the 2 skipped",
       mm_payload({{1, {7, 2}}})},
      {"member_3 length 4 with its surplus byte", mm_payload({{3, {4, 1}}})},
      {"member_9 length 3 with its surplus bytes", mm_payload({{9, {3, 2}}})},
      {"member_12 length 5 with its surplus bytes", mm_payload({{12, {5, 3}}})},
      {"bytes after member_12",
       [] {
         Bytes bytes = mm_payload();
         append(bytes, Bytes(6, 0x55));
         return bytes;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(decode_failure<Mm_position>(c.payload), "");
    EXPECT_EQ(record_of(decoded<Mm_position>(c.payload)), counting(1, 25));
  }
}

TEST(MmPositionResult, EachArrayRefusesALengthBelowItsOwnSize) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  std::vector<Case> cases = {
      {"member_1 length 4", mm_payload({{1, {4}}}), record_too_short},
      {"member_1 length 0", mm_payload({{1, {0}}}), record_too_short},
      {"member_3 length 2", mm_payload({{3, {2}}}), record_too_short},
      {"member_5 length 2", mm_payload({{5, {2}}}), record_too_short},
      {"member_12 length 1", mm_payload({{12, {1}}}), record_too_short},
      {"member_4 length FF FF FF FF: its surplus runs past the payload",
       mm_payload({{4, {0xFFFFFFFF}}}), read_beyond_end},
      {"72 bytes: the last byte of member_12 missing",
       [] {
         Bytes bytes = mm_payload();
         bytes.pop_back();
         return bytes;
       }(),
       read_beyond_end},
      {"empty payload: the first length field is missing", Bytes{}, read_beyond_end},
  };
  // Length 0 for every one-byte member (4 and 6 to 11).
  for (const int k : {4, 6, 7, 8, 9, 10, 11}) {
    cases.push_back({"a one-byte member with length 0", mm_payload({{k, {0}}}), record_too_short});
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<Mm_position>(c.payload), c.text);
  }
}

// The 14 bytes are four uint8, four big-endian uint16 and two uint8. Bytes 05 06 make 0x0506 =
// 1286.
TEST(SystemStatusResult, ReadsFourBytesFourBigEndian16BitValuesAndTwoBytes) {
  const Bytes payload = counting(1, 14);
  const auto output = decoded<System_status>(payload);
  EXPECT_EQ(output.members_1_to_4.items, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(output.members_5_to_8.items,
            (std::array<std::uint16_t, 4>{0x0506, 0x0708, 0x090A, 0x0B0C}));
  EXPECT_EQ(output.members_9_and_10.items, (std::array<std::uint8_t, 2>{13, 14}));
  EXPECT_EQ(record_of(output), payload);

  // Ten keys: 10_uint8 sorts first, and a 16-bit member is logged whole.
  const std::string json = json_of(output);
  EXPECT_EQ(json,
            R"({"10_uint8":14,"1_uint8":1,"2_uint8":2,"3_uint8":3,"4_uint8":4,"5_uint16":1286,)"
            R"("6_uint16":1800,"7_uint16":2314,"8_uint16":2828,"9_uint8":13})");
  EXPECT_EQ(key_positions(json), (std::vector<int>{10, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  Bytes longer = payload;
  append(longer, Bytes(6, 0xFF));
  EXPECT_EQ(record_of(decoded<System_status>(longer)), payload) << "bytes after the 14th";
}

TEST(SystemStatusResult, AnyMissingByteEndsTheDecoding) {
  // 13 cuts the last uint8, 5 cuts the first 16-bit value halfway, 4 ends right before it, and 0
  // is empty. Each gives read_beyond_end.
  for (const std::size_t size : {13U, 5U, 4U, 0U}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(decode_failure<System_status>(counting(1, size)), read_beyond_end);
  }
}

}  // namespace
