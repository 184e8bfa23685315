/*
 * Pins the byte format of the record codec. Serialize appends integers most significant byte first
 * to a byte vector it is given, and serializes a struct by handing itself to the struct's visit,
 * so members come out in visit order, with arrays and vectors as raw bytes and no length in front.
 * Deserialize reads the same big-endian layout from a byte vector and advances its public
 * position. On a short read it throws Record_too_short, an out_of_range, and leaves both the
 * destination and the position as they were. The reader also keeps a pointer to the meta map it
 * was given.
 */
#include "foundation/record_codec.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using drim::dm::foundation::extension::Deserialize;
using drim::dm::foundation::extension::Serialize;
using Bytes = std::vector<std::uint8_t>;

// Encodes one value into a fresh record; a temporary writer is enough because it appends into
// record, which outlives it.
template <typename T>
Bytes written(T value) {
  Bytes record;
  Serialize(record).write_value(value);
  return record;
}

TEST(Serialize, WritesEveryWidthMostSignificantFirst) {
  EXPECT_EQ(written<std::uint8_t>(0xAB), (Bytes{0xAB}));
  // Signed values are written as their two's-complement bytes: -1 as int8 is 0xFF, and -2 as int16
  // is 0xFFFE.
  EXPECT_EQ(written<std::int8_t>(-1), (Bytes{0xFF}));
  EXPECT_EQ(written<std::uint16_t>(0x1234), (Bytes{0x12, 0x34}));
  EXPECT_EQ(written<std::int16_t>(-2), (Bytes{0xFF, 0xFE}));
  EXPECT_EQ(written<std::uint32_t>(0x01020304U), (Bytes{0x01, 0x02, 0x03, 0x04}));
  EXPECT_EQ(written<std::int32_t>(-2), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
  EXPECT_EQ(written<std::uint64_t>(0x0102030405060708ULL),
            (Bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08}));
  // -256 as int64 is 0xFFFFFFFFFFFFFF00: only the lowest byte differs from -1.
  EXPECT_EQ(written<std::int64_t>(-256), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}));
}

TEST(Serialize, AppendsBehindExistingBytes) {
  // The two bytes already there stay; writes land after them, not over them.
  Bytes record{0xEE, 0xDD};
  Serialize writer(record);
  writer.write_value<std::uint16_t>(0x1234);
  writer.write_value<std::uint8_t>(0x56);
  EXPECT_EQ(record, (Bytes{0xEE, 0xDD, 0x12, 0x34, 0x56}));
}

// A result type as the codec sees it: the order in which visit hands members to the visitor is the
// order of their bytes.
struct Sample_output {
  std::array<std::uint8_t, 3> member_1;
  std::uint8_t member_2;
  std::vector<std::uint8_t> member_3;
  std::uint32_t member_4;
  template <typename Visitor>
  void visit(Visitor& visitor) const {
    visitor(member_1);
    visitor(member_2);
    visitor(member_3);
    visitor(member_4);
  }
};

TEST(Serialize, ResultMembersInDeclarationOrderWithoutLengths) {
  Bytes record{0x00};
  // Nine bytes: the leading 0x00 is kept, then three array bytes, one byte, nothing for the empty
  // vector and four for the 32-bit member.
  Serialize(record).serialize(Sample_output{{0xAA, 0xBB, 0xCC}, 0x01, {}, 0x0A0B0C0DU});
  EXPECT_EQ(record, (Bytes{0x00, 0xAA, 0xBB, 0xCC, 0x01, 0x0A, 0x0B, 0x0C, 0x0D}));

  record.clear();
  Serialize(record).serialize(Sample_output{{1, 2, 3}, 4, {5, 6}, 7});
  // The vector {5, 6} adds just 5 and 6 with no length, and 7 as a uint32 becomes 0, 0, 0, 7.
  EXPECT_EQ(record, (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 0, 7}));
}

// The reader stores the address of this map (see the last test), so it is a namespace-scope object
// that outlives every reader.
const std::map<std::string, std::string> no_meta;

TEST(Deserialize, ReadsBigEndianAndAdvances) {
  Deserialize reader(Bytes{0x12, 0x34, 0x56}, no_meta);
  std::uint16_t wide = 0;
  reader.deserialize(wide);
  EXPECT_EQ(wide, 0x1234);
  EXPECT_EQ(reader.position, 2U);
}

// After the first read one byte is left, too few for a second uint16; the throw must not consume
// it, as the following uint8 read shows.
TEST(Deserialize, FailedReadLeavesDestinationAndPosition) {
  Deserialize reader(Bytes{0x12, 0x34, 0x56}, no_meta);
  std::uint16_t wide = 0;
  reader.deserialize(wide);
  wide = 0xBEEF;
  EXPECT_THROW(reader.deserialize(wide), std::out_of_range);
  EXPECT_EQ(wide, 0xBEEF);
  EXPECT_EQ(reader.position, 2U);
  std::uint8_t narrow = 0;
  reader.deserialize(narrow);
  EXPECT_EQ(narrow, 0x56);
  EXPECT_EQ(reader.position, 3U);
}

TEST(Deserialize, EveryWidthOnAnEmptyRecordThrows) {
  Deserialize reader(Bytes{}, no_meta);
  std::uint8_t u8 = 0;
  std::int16_t i16 = 0;
  std::uint32_t u32 = 0;
  std::int64_t i64 = 0;
  EXPECT_THROW(reader.deserialize(u8), std::out_of_range);
  EXPECT_THROW(reader.deserialize(i16), std::out_of_range);
  EXPECT_THROW(reader.deserialize(u32), std::out_of_range);
  EXPECT_THROW(reader.deserialize(i64), std::out_of_range);
  // Each failure is independent: none of them moves the position, so it is still 0 after all four.
  EXPECT_EQ(reader.position, 0U);
}

// The routines answer exactly this failure with 0x13, so it is the reader's
// own, not whatever out_of_range some other step might throw.
TEST(Deserialize, ReadingPastTheEndIsTheReadersOwnNamedFailure) {
  Deserialize reader(Bytes{0x01}, no_meta);
  std::uint32_t value = 0;
  EXPECT_THROW(reader.deserialize(value), drim::dm::foundation::extension::Record_too_short);
  // Binding to const std::out_of_range& compiles only because Record_too_short derives from it, so
  // handlers for out_of_range still catch it.
  const std::out_of_range& as_standard = drim::dm::foundation::extension::Record_too_short();
  EXPECT_STREQ(as_standard.what(), "Read beyond the end of the request record");
}

TEST(Deserialize, SignedReadsAreTwosComplementAndTrailingBytesAreIgnored) {
  // Fifteen bytes, of which 2 + 4 + 8 are read: 0xFFFE is -2, and 0x80000001 is the most negative
  // int32 plus one; the last byte, 0x09, stays unread.
  Deserialize reader(Bytes{0xFF, 0xFE, 0x80, 0x00, 0x00, 0x01, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
                           0x07, 0x08, 0x09},
                     no_meta);
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::uint64_t u64 = 0;
  reader.deserialize(i16);
  reader.deserialize(i32);
  reader.deserialize(u64);
  EXPECT_EQ(i16, -2);
  EXPECT_EQ(i32, static_cast<std::int32_t>(0x80000001U));
  EXPECT_EQ(u64, 0x0102030405060708ULL);
  EXPECT_EQ(reader.position, 14U);
  EXPECT_EQ(reader.remaining(), 1U);
}

TEST(Deserialize, KeepsTheMetaInformationItWasGiven) {
  const std::map<std::string, std::string> meta{{"k", "v"}};
  Deserialize reader(Bytes{}, meta);
  // Compared by address: the reader refers to the caller's map itself, so that map must outlive
  // the reader.
  EXPECT_EQ(reader.meta_info, &meta);
}

}  // namespace
