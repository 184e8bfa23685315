/*
 * Checks the decoding of results whose last member is a byte vector behind a 32-bit length field,
 * after leading members that decide where that field stands. expect_decoded requires an empty
 * failure text, then compares the record and, when one is given, the logged JSON; expect_refused
 * compares only the failure text. static_asserts make the Warnings rows also cover 0x49BF and
 * 0xC00E. One test measures allocations during decoding, to show that an oversized length is
 * refused before memory for the vector is reserved.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "services/d_17f0/d_17f0.hpp"
#include "services/d_49be/d_49be.hpp"
#include "services/d_49bf/d_49bf.hpp"
#include "services/d_49c0/d_49c0.hpp"
#include "services/r_c00e/r_c00e.hpp"
#include "services/r_c010/r_c010.hpp"
#include "tests/services/allocation_tracking.hpp"
#include "tests/services/result_codec.hpp"

// Results that end in a byte vector behind its length field, after leading
// members of their own: the driver-warning records (0x49BE, 0x49BF, 0x49C0),
// the eMMC statistics (0x17F0) and the results of the update routines (0xC00E,
// 0xC010). The vector takes exactly the bytes its length counts, however many
// follow; the leading members decide where its length field stands.
namespace {

using namespace result_codec;
namespace diag = zel::services::diag;

using Warnings = diag::d_49be::DataIdentifier_StorageActiveDriverWarnings::Read::Output;
using History = diag::d_49c0::DataIdentifier_StorageDriverWarningsHistory::Read::Output;
using Statistics = diag::d_17f0::DataIdentifier_EMMCStatisticsAdaptive::Read::Output;
using Update_status = diag::r_c010::RoutineService_StartUpdate::RequestResults::Output;

static_assert(
    std::is_same_v<Warnings,
                   diag::d_49bf::DataIdentifier_StorageFilteredDriverWarnings::Read::Output>,
    "the filtered warnings share the active warnings' record");
static_assert(
    std::is_same_v<Warnings, diag::r_c00e::RoutineService_CheckUpdate::RequestResults::Output>,
    "the update check shares the active warnings' record");

// A payload that must decode: the record that record_of should give and the JSON that json_of
// should give.
struct Good {
  const char* what;
  Bytes payload;
  Bytes record;
  std::string json;  // empty: not checked
};

// A payload that must be refused with the given failure text.
struct Bad {
  const char* what;
  Bytes payload;
  const char* text;
};

template <typename Output>
void expect_decoded(const std::vector<Good>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty failure text means decoding succeeded. Asserting it first ends this helper before
    // decoded is called on a payload it would refuse.
    ASSERT_EQ(decode_failure<Output>(c.payload), "");
    const auto output = decoded<Output>(c.payload);
    EXPECT_EQ(record_of(output), c.record);
    if (!c.json.empty()) {
      EXPECT_EQ(json_of(output), c.json);
    }
  }
}

template <typename Output>
void expect_refused(const std::vector<Bad>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<Output>(c.payload), c.text);
  }
}

// Appended after a complete vector to show that bytes past it are ignored.
const Bytes more{0x99, 0x98, 0x97};

// Two raw bytes, then the vector (0x49BE, 0x49BF, 0xC00E).
TEST(TwoBytesThenVectorResult, TheLengthFieldAfterTheTwoBytesCountsTheVector) {
  // The layout is two bytes, a 4-byte length, then the vector. For example, 05 07 00000003 01 02
  // 03 gives the record 05 07 01 02 03, and trailing bytes never reach it.
  expect_decoded<Warnings>({
      {"05 07, length 3",
       concat({{0x05, 0x07}, length_field(3), {0x01, 0x02, 0x03}}),
       {0x05, 0x07, 0x01, 0x02, 0x03},
       R"({"1_uint8":5,"2_uint8":7,"3_vector":[1,2,3]})"},
      {"05 07, length 0",
       concat({{0x05, 0x07}, length_field(0)}),
       {0x05, 0x07},
       R"({"1_uint8":5,"2_uint8":7,"3_vector":[]})"},
      {"further bytes after the vector",
       concat({{0x05, 0x07}, length_field(3), {0x01, 0x02, 0x03}, more}),
       {0x05, 0x07, 0x01, 0x02, 0x03},
       ""},
      {"01 02, length 3",
       concat({{0x01, 0x02}, length_field(3), {0xAA, 0xBB, 0xCC}}),
       {0x01, 0x02, 0xAA, 0xBB, 0xCC},
       R"({"1_uint8":1,"2_uint8":2,"3_vector":[170,187,204]})"},
      {"01 02, length 0, further bytes",
       concat({{0x01, 0x02}, length_field(0), more}),
       {0x01, 0x02},
       ""},
  });
  // A length beyond the bytes left gives invalid_end. A payload that ends inside the two bytes or
  // the length field gives read_beyond_end.
  expect_refused<Warnings>({
      {"length 4 with three bytes left", concat({{0x05, 0x07}, length_field(4), {1, 2, 3}}),
       invalid_end},
      {"length FF FF FF FF with one byte left", concat({{0x05, 0x07}, length_field(~0U), {1}}),
       invalid_end},
      {"length 5 with one byte left", concat({{0x01, 0x02}, length_field(5), {0xAA}}), invalid_end},
      {"ending inside the length field", Bytes{0x01, 0x02, 0x00, 0x00}, read_beyond_end},
      {"five bytes", Bytes{0x05, 0x07, 0x00, 0x00, 0x00}, read_beyond_end},
      {"one byte", Bytes{0x05}, read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  });
}

TEST(TwoBytesThenVectorResult, RefusesTheLargestLengthWithoutReservingAnyByteOfTheVector) {
  std::string text;
  // Runs one decode and returns its largest single allocation; the failure text is captured for
  // the checks that follow.
  const auto largest_allocation = [&text](const Bytes& payload) {
    return allocation_tracking::largest_allocation_in(
        [&] { text = decode_failure<Warnings>(payload); });
  };
  // Copies of the payload and of the failure's text are all decoding needs.
  EXPECT_LE(largest_allocation(bytes_of("05 07 ffffffff 01")), 1024U);
  EXPECT_EQ(text, invalid_end);

  // The tracking sees the vector that a length with its bytes present takes.
  EXPECT_GE(largest_allocation(concat({{0x05, 0x07}, length_field(4000), Bytes(4000, 0x01)})),
            4000U);
  // The 4000-byte vector decodes, so the captured failure text is empty.
  EXPECT_EQ(text, "");
}

// Two 1-byte arrays, each behind its length field, then the vector (0x49C0).
TEST(WarningHistoryResult, SkipsEachArraysSurplusBeforeTheNextLengthField) {
  // Each array holds one byte, but its length field may count more. With a length of 3, the bytes
  // AA BB are skipped so the next length field is found after them.
  expect_decoded<History>({
      {"14 bytes, empty vector",
       concat({length_field(1), {0x05}, length_field(1), {0x07}, length_field(0)}),
       {0x05, 0x07},
       R"({"1_array":[5],"2_array":[7],"3_vector":[]})"},
      {"member_1 length 3: AA BB skipped",
       concat({length_field(3), {0x05, 0xAA, 0xBB}, length_field(1), {0x07}, length_field(0)}),
       {0x05, 0x07},
       ""},
      {"further bytes after the vector",
       concat({length_field(1), {0x05}, length_field(1), {0x07}, length_field(0), more}),
       {0x05, 0x07},
       ""},
  });
  // An array length of 0 gives record_too_short. An array length larger than the bytes present
  // gives read_beyond_end, but the final vector gives invalid_end in that case.
  expect_refused<History>({
      {"first length 0", concat({length_field(0), {0x05}, length_field(1), {0x07}}),
       record_too_short},
      {"second length 0",
       concat({length_field(1), {0x05}, length_field(0), {0x07}, length_field(0)}),
       record_too_short},
      {"first length 5 with two bytes after the array byte",
       concat({length_field(5), {0x05, 0xAA, 0xBB}}), read_beyond_end},
      {"third length 4 with two bytes left",
       concat({length_field(1), {0x05}, length_field(1), {0x07}, length_field(4), {1, 2}}),
       invalid_end},
      {"three bytes", Bytes{0x00, 0x00, 0x00}, read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  });
}

// A 1-byte array behind its length field, then the vector (0x17F0).
TEST(StatisticsResult, TheVectorsLengthFieldFollowsTheArraysWholeRecord) {
  // The vector's length field comes after every byte the array's length counts. With array length
  // 3, the bytes 05 AA BB are consumed, and the vector 06 follows.
  expect_decoded<Statistics>({
      {"2A and an empty vector",
       concat({length_field(1), {0x2A}, length_field(0)}),
       {0x2A},
       R"({"1_array":[42],"2_vector":[]})"},
      {"array length 3: AA BB skipped, vector 06",
       concat({length_field(3), {0x05, 0xAA, 0xBB}, length_field(1), {0x06}}),
       {0x05, 0x06},
       ""},
      {"further bytes after the vector",
       concat({length_field(1), {0x07}, length_field(2), {0x0A, 0x0B}, more}),
       {0x07, 0x0A, 0x0B},
       ""},
  });
  // A payload ending before the vector's length field is read_beyond_end, and so is an array
  // length exceeding what follows.
  expect_refused<Statistics>({
      {"array length 0", concat({length_field(0), {0x05}, length_field(0)}), record_too_short},
      {"payload ending after the array byte", concat({length_field(1), {0x05}}), read_beyond_end},
      {"array length 4 with two bytes after its length field",
       concat({length_field(4), {0x05, 0xAA}}), read_beyond_end},
      {"vector length 5 with three bytes left",
       concat({length_field(1), {0x05}, length_field(5), {1, 2, 3}}), invalid_end},
      {"three bytes", Bytes{0x00, 0x00, 0x00}, read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  });
}

// Three raw bytes, then the vector (0xC010).
TEST(UpdateStatusResult, ThreeBytesThenTheVectorItsLengthFieldCounts) {
  // The layout is three bytes, the 4-byte length, then the vector, whose counted bytes follow the
  // three bytes in the record.
  expect_decoded<Update_status>({
      {"length 2",
       concat({{0x05, 0x06, 0x07}, length_field(2), {0x10, 0x20}}),
       {0x05, 0x06, 0x07, 0x10, 0x20},
       R"({"1_uint8":5,"2_uint8":6,"3_uint8":7,"4_vector":[16,32]})"},
      {"length 2, then FF FF",
       concat({{0x05, 0x06, 0x07}, length_field(2), {0x10, 0x20}, {0xFF, 0xFF}}),
       {0x05, 0x06, 0x07, 0x10, 0x20},
       ""},
      {"length 0",
       concat({{0x05, 0x06, 0x07}, length_field(0)}),
       {0x05, 0x06, 0x07},
       R"({"1_uint8":5,"2_uint8":6,"3_uint8":7,"4_vector":[]})"},
  });
  // A length of 3 with one byte left gives invalid_end.
  std::vector<Bad> refused = {
      {"length 3 with one byte", concat({{0x05, 0x06, 0x07}, length_field(3), {0x10}}),
       invalid_end},
  };
  const Bytes short_of_length{0x05, 0x06, 0x07, 0x00, 0x00, 0x00};
  // Sizes 0 to 6, seven payloads in all, each end before the 7-byte prefix of three bytes and a
  // length field is complete. Each must give read_beyond_end.
  for (std::size_t size = 0; size <= short_of_length.size(); ++size) {
    refused.push_back(
        {"0 to 6 bytes",
         Bytes(short_of_length.begin(), short_of_length.begin() + static_cast<long>(size)),
         read_beyond_end});
  }
  expect_refused<Update_status>(refused);
}

}  // namespace
