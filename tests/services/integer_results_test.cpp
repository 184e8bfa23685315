#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/d_f189/d_f189.hpp"
#include "services/d_f1ab/d_f1ab.hpp"
#include "services/d_f1b4/d_f1b4.hpp"
#include "services/d_f1d5/d_f1d5.hpp"
#include "tests/services/result_codec.hpp"

// Results made of raw integers, with no length fields: many members whose
// logged keys sort out of member order (0xF1AB, 0xF1B4), and 32-bit members
// that a short payload cuts (0xF189, 0xF1D5).
namespace {

using namespace result_codec;
using Block_versions =
    zel::services::diag::d_f1ab::DataIdentifier_ZelLogicalSoftwareBlockVersion::Read::Output;
using Technical_versions =
    zel::services::diag::d_f1b4::DataIdentifier_TechnicalSpecificationsVersion::Read::Output;
using Software_version =
    zel::services::diag::d_f189::DataIdentifier_ZelApplicationSoftwareVersionNumber::Read::Output;
using Project_data = zel::services::diag::d_f1d5::DataIdentifier_KWTProjectData::Read::Output;

// The version of block k in the payload below: k in its first and last byte,
// so that a value out of place or in the wrong byte order shows.
std::uint32_t block_version(std::uint32_t k) { return (k << 24) | (0xFFU << 8) | k; }

Bytes block_versions_payload() {
  Bytes bytes;
  for (std::uint32_t k = 1; k <= 52; ++k) {
    append(bytes, big_endian(block_version(k)));
  }
  return bytes;
}

TEST(BlockVersionsResult, DecodesBigEndianValuesAndRecordsTheFirst208PayloadBytes) {
  const Bytes good = block_versions_payload();
  const auto output = decoded<Block_versions>(good);
  EXPECT_EQ(output.member<1>(), 0x0100FF01U);
  EXPECT_EQ(output.member<52>(), 0x3400FF34U);
  EXPECT_EQ(record_of(output), good);

  Bytes longer = good;
  append(longer, {1, 2, 3, 4});
  EXPECT_EQ(record_of(decoded<Block_versions>(longer)), good);

  for (const std::size_t size : {207U, 204U, 3U, 0U}) {
    EXPECT_EQ(decode_failure<Block_versions>(cut(good, size)), read_beyond_end) << size << " bytes";
  }
}

TEST(BlockVersionsResult, LoggedObjectListsItsKeysInByteOrderEachWithItsOwnValue) {
  const auto output = decoded<Block_versions>(block_versions_payload());
  const std::string text = json_of(output);
  EXPECT_EQ(key_positions(text), written_key_order(52));
  const auto json = nlohmann::json::parse(text);
  for (std::uint32_t k = 1; k <= 52; ++k) {
    EXPECT_EQ(json.at(std::to_string(k) + "_uint32").get<std::uint32_t>(), block_version(k));
  }
}

TEST(TechnicalVersionsResult, TakesTheFirst26BytesAndLogsThemInKeyOrder) {
  Bytes good;
  for (int k = 1; k <= 26; ++k) {
    good.push_back(static_cast<std::uint8_t>(k == 26 ? 0xFF : k));
  }
  const auto output = decoded<Technical_versions>(good);
  EXPECT_EQ(record_of(output), good);

  Bytes longer = good;
  append(longer, Bytes(14, 0x77));
  EXPECT_EQ(record_of(decoded<Technical_versions>(longer)), good);
  EXPECT_EQ(decode_failure<Technical_versions>(cut(good, 25)), read_beyond_end);
  EXPECT_EQ(decode_failure<Technical_versions>({}), read_beyond_end);

  const std::string text = json_of(output);
  EXPECT_EQ(key_positions(text), written_key_order(26));
  const auto json = nlohmann::json::parse(text);
  EXPECT_EQ(json.at("1_uint8"), 1);
  EXPECT_EQ(json.at("9_uint8"), 9);
  EXPECT_EQ(json.at("26_uint8"), 255);
}

TEST(SoftwareVersionResult, IsOneBigEndianValueOfFourBytes) {
  const auto output = decoded<Software_version>({0x00, 0x00, 0x01, 0x02});
  EXPECT_EQ(output.member_1, 258U);
  EXPECT_EQ(json_of(output), R"({"1_uint32":258})");
  EXPECT_EQ(record_of(output), (Bytes{0x00, 0x00, 0x01, 0x02}));

  EXPECT_EQ(record_of(decoded<Software_version>({0x00, 0x00, 0x01, 0x02, 0x09})),
            (Bytes{0x00, 0x00, 0x01, 0x02}));
  EXPECT_EQ(json_of(decoded<Software_version>({0xFF, 0xFF, 0xFF, 0xFF})),
            R"({"1_uint32":4294967295})");
  for (const Bytes& cut_inside : {Bytes{0x00, 0x00, 0x01}, Bytes{0x00}, Bytes{}}) {
    EXPECT_EQ(decode_failure<Software_version>(cut_inside), read_beyond_end)
        << cut_inside.size() << " bytes";
  }
}

TEST(ProjectDataResult, ReadsItsFieldsOf8And32And8And8BitsInOrder) {
  const Bytes good{0x01, 0x00, 0x00, 0xF1, 0xD5, 0x02, 0x03};
  const auto output = decoded<Project_data>(good);
  EXPECT_EQ(json_of(output), R"({"1_uint8":1,"2_uint32":61909,"3_uint8":2,"4_uint8":3})");
  EXPECT_EQ(record_of(output), good);

  Bytes longer = good;
  append(longer, {0xAA, 0xBB});
  EXPECT_EQ(record_of(decoded<Project_data>(longer)), good);

  const auto largest = decoded<Project_data>({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
  EXPECT_EQ(json_of(largest), R"({"1_uint8":0,"2_uint32":4294967295,"3_uint8":0,"4_uint8":0})");
  EXPECT_EQ(record_of(largest), (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));

  // Cut before member_1, inside member_2 (1 to 4 bytes), before member_3 and before member_4.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_EQ(decode_failure<Project_data>(cut(good, size)), read_beyond_end) << size << " bytes";
  }
}

}  // namespace
