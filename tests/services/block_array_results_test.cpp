/*
 * Tests how Read results made of fixed-size byte arrays, each behind its own length field, are
 * decoded, using the result_codec helpers. A payload is built from a list of member sizes; a Field
 * entry can change a member's announced length and the surplus bytes that follow its array. The
 * expected record is the members back to back without length fields. A typed suite runs the same
 * checks for two outputs that differ only in block size, and two plain tests cover the eight-array
 * layout. The checks are: exact answers, ignored trailing bytes, skipped surplus, the failure text
 * of the first bad length, and the order of keys in the logged JSON.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/d_0189/d_0189.hpp"
#include "services/d_0411/d_0411.hpp"
#include "services/d_0441/d_0441.hpp"
#include "tests/services/result_codec.hpp"

// Results of many fixed byte arrays, each behind its own length field: a
// 1-byte array followed by 52 block arrays of 8 bytes (0x0189) or 18 bytes
// (0x0411), and seven 8-byte arrays followed by one of 64 bytes (0x0441).
namespace {

using namespace result_codec;
using Downgrade_versions = zel::services::diag::d_0189::
    DataIdentifier_ZelLogicalBlockDowngradeProtectionVersions::Read::Output;
using Block_descriptions =
    zel::services::diag::d_0411::DataIdentifier_DataBlockDescription::Read::Output;
using Composition_numbers =
    zel::services::diag::d_0441::DataIdentifier_SoftwareCompositionListNr::Read::Output;

// The bytes of member k (from 1) of a record whose members have these sizes:
// k in the first and last byte, so that a member out of place shows.
Bytes member_bytes(int k, std::size_t size) {
  // Member 3 of 8 bytes is 03 A3 A3 A3 A3 A3 A3 03; a one-byte member is just k. Member 17's
  // middle bytes are 0xA1, and its ends are 0x11.
  Bytes bytes;
  for (std::size_t i = 0; i < size; ++i) {
    const bool end = i == 0 || i + 1 == size;
    bytes.push_back(static_cast<std::uint8_t>(end ? k : 0xA0 + k % 16));
  }
  return bytes;
}

// k counts from 1, so the marks match the "k_array" keys of the logged JSON.
std::vector<Bytes> members(const std::vector<std::size_t>& sizes) {
  std::vector<Bytes> list;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    list.push_back(member_bytes(static_cast<int>(i + 1), sizes[i]));
  }
  return list;
}

// A Read payload of arrays of these sizes; members not in `fields` are sent
// with exact lengths.
Bytes payload(const std::vector<std::size_t>& sizes, const std::map<int, Field>& fields = {}) {
  return arrays_payload(members(sizes), fields);
}

Bytes record(const std::vector<std::size_t>& sizes) {
  Bytes bytes;
  for (const Bytes& member : members(sizes)) {
    append(bytes, member);
  }
  return bytes;
}

// ---- 0x0189 and 0x0411: a 1-byte array, then 52 block arrays ------------------

template <typename Output>
struct Blocks;
template <>
struct Blocks<Downgrade_versions> {
  // 8-byte blocks for 0x0189, 18-byte blocks for 0x0411.
  static constexpr std::size_t block = 8;
};
template <>
struct Blocks<Block_descriptions> {
  static constexpr std::size_t block = 18;
};

template <typename Output>
class TaggedBlockResult : public ::testing::Test {
 protected:
  static constexpr std::size_t block = Blocks<Output>::block;
  static std::vector<std::size_t> sizes() {
    // 53 members: the one-byte array first, then 52 blocks.
    std::vector<std::size_t> sizes(53, block);
    sizes[0] = 1;
    return sizes;
  }
  // Where the length field of member k (from 1) starts in a payload of exact lengths.
  static std::size_t field_at(int k) {
    // Member 1 takes 4 + 1 = 5 bytes, so member 2 starts at 5, and each later member adds block +
    // 4. With 8-byte blocks, member 20 starts at 5 + 18 * 12 = 221.
    return k == 1 ? 0 : 5 + (block + 4) * static_cast<std::size_t>(k - 2);
  }
};

using Tagged_block_outputs = ::testing::Types<Downgrade_versions, Block_descriptions>;
struct Tagged_block_names {
  template <typename Output>
  static std::string GetName(int index) {
    // The index follows the order of Tagged_block_outputs.
    return index == 0 ? "DowngradeProtectionVersions" : "DataBlockDescriptions";
  }
};
TYPED_TEST_SUITE(TaggedBlockResult, Tagged_block_outputs, Tagged_block_names);

TYPED_TEST(TaggedBlockResult, ExactAnswerGivesEveryMemberInOrderAndBytesAfterItChangeNothing) {
  const auto sizes = TestFixture::sizes();
  const Bytes good = payload(sizes);
  ASSERT_EQ(good.size(), 5 + 52 * (TestFixture::block + 4));  // 629 and 1149 bytes
  const Bytes expected = record(sizes);
  ASSERT_EQ(expected.size(), 1 + 52 * TestFixture::block);  // 417 and 937 bytes
  EXPECT_EQ(record_of(decoded<TypeParam>(good)), expected);

  Bytes longer = good;
  // Seven bytes after the last member are ignored.
  append(longer, Bytes(7, 0x77));
  EXPECT_EQ(record_of(decoded<TypeParam>(longer)), expected);
}

TYPED_TEST(TaggedBlockResult, SkipsTheSurplusInsideAnArrayFieldAndReadsTheNextLengthAfterIt) {
  const auto sizes = TestFixture::sizes();
  const auto size = static_cast<std::uint32_t>(TestFixture::block);
  struct Case {
    const char* what;
    Bytes payload;
  };
  // An announced length above the array size decodes to the same record as long as exactly that
  // surplus is present, including at the last member, where the surplus is the final byte.
  const std::vector<Case> cases = {
      {"member_1 announced with 3 bytes, its 2 surplus bytes present",
       payload(sizes, {{1, {3, 2}}})},
      {"member_2 two bytes longer than its array", payload(sizes, {{2, {size + 2, 2}}})},
      {"member_37 one byte longer", payload(sizes, {{37, {size + 1, 1}}})},
      {"member_53 one byte longer, its surplus the last byte",
       payload(sizes, {{53, {size + 1, 1}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty text means decoding succeeded.
    ASSERT_EQ(decode_failure<TypeParam>(c.payload), "");
    EXPECT_EQ(record_of(decoded<TypeParam>(c.payload)), record(sizes));
  }
}

TYPED_TEST(TaggedBlockResult, FirstBadLengthFieldEndsTheDecodingWithItsText) {
  const auto sizes = TestFixture::sizes();
  const auto size = static_cast<std::uint32_t>(TestFixture::block);
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"member_1 announced with the largest length", payload(sizes, {{1, {0xFFFFFFFF, 0}}}),
       read_beyond_end},
      {"member_1 announced with 0 bytes, bytes following",
       [&] {
         // bytes[3] is the low byte of member 1's big-endian length field, which announces 1;
         // zeroing it announces an empty array while the byte still follows.
         Bytes bytes = payload(sizes);
         bytes[3] = 0x00;
         return bytes;
       }(),
       record_too_short},
      {"member_2 one byte short", payload(sizes, {{2, {size - 1, 0}}}), record_too_short},
      {"member_30 one byte short, in the middle", payload(sizes, {{30, {size - 1, 0}}}),
       record_too_short},
      {"member_53 one byte short", payload(sizes, {{53, {size - 1, 0}}}), record_too_short},
      {"member_1 announced with 4 bytes and the payload ending after 2",
       Bytes{0x00, 0x00, 0x00, 0x04, 0x07, 0x08}, read_beyond_end},
      {"member_53 with a surplus running past the end", payload(sizes, {{53, {size + 1, 0}}}),
       read_beyond_end},
      {"the last byte of member_53 missing", cut(payload(sizes), payload(sizes).size() - 1),
       read_beyond_end},
      {"a payload ending inside member_20's length field",
       cut(payload(sizes), TestFixture::field_at(20) + 2), read_beyond_end},
      {"a payload ending right after member_1", cut(payload(sizes), 5), read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<TypeParam>(c.payload), c.text);
  }
}

TYPED_TEST(TaggedBlockResult, LoggedObjectListsItsKeysInByteOrderEachWithItsOwnArray) {
  const auto sizes = TestFixture::sizes();
  const std::string text = json_of(decoded<TypeParam>(payload(sizes)));
  // Keys sort as strings: "10_array" to "19_array" come before "1_array" because '0' to '9' sort
  // below '_'.
  EXPECT_EQ(
      key_positions(text),
      (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1,  20, 21, 22, 23, 24, 25, 26,
                        27, 28, 29, 2,  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 3,  40, 41, 42,
                        43, 44, 45, 46, 47, 48, 49, 4,  50, 51, 52, 53, 5,  6,  7,  8,  9}));
  const auto json = nlohmann::json::parse(text);
  // Each key holds its own member's bytes, not only its position.
  for (int k = 1; k <= 53; ++k) {
    EXPECT_EQ(json.at(std::to_string(k) + "_array").get<Bytes>(),
              member_bytes(k, sizes[static_cast<std::size_t>(k - 1)]))
        << "member_" << k;
  }
}

// ---- 0x0441: seven 8-byte arrays, then one of 64 bytes -------------------------

const std::vector<std::size_t> composition_sizes{8, 8, 8, 8, 8, 8, 8, 64};

TEST(CompositionListNumberResult, ExactAnswerOf152BytesGivesThe120BytesWithoutLengthFields) {
  const Bytes good = payload(composition_sizes);
  // Seven members of 4 + 8 bytes plus one of 4 + 64 make 84 + 68 = 152; without the length fields
  // 56 + 64 = 120 remain.
  ASSERT_EQ(good.size(), 152U);
  const auto output = decoded<Composition_numbers>(good);
  EXPECT_EQ(record_of(output), record(composition_sizes));
  // With single-digit keys, string order matches numeric order.
  EXPECT_EQ(key_positions(json_of(output)), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(nlohmann::json::parse(json_of(output)).at("8_array").get<Bytes>(), member_bytes(8, 64));

  Bytes longer = good;
  append(longer, {0x01, 0x02});
  EXPECT_EQ(record_of(decoded<Composition_numbers>(longer)), record(composition_sizes));
}

TEST(CompositionListNumberResult, TakesEachArraySizeAndRejectsAShorterLength) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;  // empty: decodes to the record of exact lengths
  };
  // A length is accepted only when it is at least the member's own size; member_8 with length 8
  // fails even though 8 suits the other members.
  const std::vector<Case> cases = {
      {"member_3 announced with 10 bytes, 2 surplus", payload(composition_sizes, {{3, {10, 2}}}),
       ""},
      {"member_8 announced with 66 bytes, 2 surplus", payload(composition_sizes, {{8, {66, 2}}}),
       ""},
      {"member_1 with length 7", payload(composition_sizes, {{1, {7, 0}}}), record_too_short},
      {"member_7 with length 7", payload(composition_sizes, {{7, {7, 0}}}), record_too_short},
      {"member_8 with length 63", payload(composition_sizes, {{8, {63, 0}}}), record_too_short},
      {"member_8 with the 8-byte length of the others", payload(composition_sizes, {{8, {8, 0}}}),
       record_too_short},
      {"member_8 announced with 70 bytes, only its 64 present",
       payload(composition_sizes, {{8, {70, 0}}}), read_beyond_end},
      {"the last byte of member_8 missing", cut(payload(composition_sizes), 151), read_beyond_end},
      {"a payload ending inside member_8's length field", cut(payload(composition_sizes), 86),
       read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<Composition_numbers>(c.payload), c.text);
    // Only the cases that succeed also have their decoded record compared.
    if (*c.text == '\0') {
      EXPECT_EQ(record_of(decoded<Composition_numbers>(c.payload)), record(composition_sizes));
    }
  }
}

}  // namespace
