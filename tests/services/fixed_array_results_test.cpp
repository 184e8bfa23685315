#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/d_f15b/d_f15b.hpp"
#include "services/d_f187/d_f187.hpp"
#include "services/d_f190/d_f190.hpp"
#include "tests/services/result_codec.hpp"

// Results made of fixed byte arrays, each behind its own length field: the 52
// blocks of 0xF15B, and the length the vehicle identification number needs.
namespace {

using namespace result_codec;
using Fingerprints = zel::services::diag::d_f15b::
    DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks::Read::Output;
using Vin = zel::services::diag::d_f190::DataIdentifier_VehicleIdentificationNumber::Read::Output;
using Spare_part = zel::services::diag::d_f187::DataIdentifier_ZelSparePartNumber::Read::Output;

constexpr int blocks = 52;

// The 10 bytes of block k (1 to 52): its number first, so that a block out of
// place shows.
Bytes block(int k) {
  Bytes bytes{static_cast<std::uint8_t>(k)};
  for (int j = 1; j < 10; ++j) {
    bytes.push_back(static_cast<std::uint8_t>(0xA0 + j));
  }
  return bytes;
}

// How one block's field is sent: its length field and the surplus bytes that
// follow its 10 bytes.
struct Field {
  std::uint32_t length{10};
  std::size_t surplus{0};
};

// A Read payload of the 52 blocks; blocks not in `fields` are sent well formed.
Bytes payload(const std::map<int, Field>& fields = {}) {
  Bytes bytes;
  for (int k = 1; k <= blocks; ++k) {
    const auto found = fields.find(k);
    const Field field = found == fields.end() ? Field{} : found->second;
    append(bytes, length_field(field.length));
    append(bytes, block(k));
    append(bytes, Bytes(field.surplus, 0xEE));
  }
  return bytes;
}

Bytes all_blocks() {
  Bytes record;
  for (int k = 1; k <= blocks; ++k) {
    append(record, block(k));
  }
  return record;
}

TEST(FingerprintResult, WellFormedAnswerOf728BytesGivesThe520BytesInBlockOrder) {
  const Bytes good = payload();
  ASSERT_EQ(good.size(), 728U);
  const Bytes record = record_of(decoded<Fingerprints>(good));
  EXPECT_EQ(record.size(), 520U);
  EXPECT_EQ(record, all_blocks());
}

TEST(FingerprintResult, SkipsSurplusBytesInsideAFieldAndIgnoresBytesAfterTheLast) {
  struct Case {
    const char* what;
    Bytes payload;
  };
  const std::vector<Case> cases = {
      {"length 12 for member_1: the next length field follows the 2 surplus bytes",
       payload({{1, {12, 2}}})},
      {"length 11 for member_52 with its surplus byte", payload({{52, {11, 1}}})},
      {"surplus in every field",
       [] {
         std::map<int, Field> fields;
         for (int k = 1; k <= blocks; ++k) {
           fields[k] = {static_cast<std::uint32_t>(10 + k % 3), static_cast<std::size_t>(k % 3)};
         }
         return payload(fields);
       }()},
      {"five bytes after member_52",
       [] {
         Bytes bytes = payload();
         append(bytes, Bytes(5, 0x55));
         return bytes;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<Fingerprints>(c.payload), "");
    EXPECT_EQ(record_of(decoded<Fingerprints>(c.payload)), all_blocks());
  }
}

TEST(FingerprintResult, FirstBadFieldEndsTheDecodingWithItsText) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  const std::size_t field_37 = std::size_t{14} * 36;  // where member_37's length field starts
  const std::vector<Case> cases = {
      {"727 bytes: the last byte of member_52 missing", cut(payload(), 727), read_beyond_end},
      {"length 9 for member_37", payload({{37, {9, 0}}}), record_too_short},
      {"length 0 for member_37", payload({{37, {0, 0}}}), record_too_short},
      {"length 9 for member_37, payload ending after that field: no array byte is read",
       cut(payload({{37, {9, 0}}}), field_37 + 4), record_too_short},
      {"length 11 for member_52 without its surplus byte", payload({{52, {11, 0}}}),
       read_beyond_end},
      {"largest length field for member_1", payload({{1, {0xFFFFFFFF, 0}}}), read_beyond_end},
      {"a payload ending inside member_20's length field", cut(payload(), 14 * 19 + 3),
       read_beyond_end},
      {"two bytes of the first length field", Bytes{0x00, 0x00}, read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<Fingerprints>(c.payload), c.text);
  }
}

TEST(FingerprintResult, LoggedObjectListsItsKeysInByteOrderEachWithItsOwnBlock) {
  const std::string text = json_of(decoded<Fingerprints>(payload()));
  EXPECT_EQ(key_positions(text), written_key_order(blocks));
  const auto json = nlohmann::json::parse(text);
  for (int k = 1; k <= blocks; ++k) {
    EXPECT_EQ(json.at(std::to_string(k) + "_array").get<Bytes>(), block(k)) << "member_" << k;
  }
}

Bytes ascii_field(std::uint32_t length, const std::string& text) {
  return with_length(length, Bytes(text.begin(), text.end()));
}

TEST(VehicleIdentificationNumberResult, RejectsTheLengthFieldThatTheSparePartNumberTakes) {
  const std::string vin = "ZLA7B4C21K0123456";
  EXPECT_EQ(decode_failure<Spare_part>(ascii_field(11, "Z0012345678")), "");
  EXPECT_EQ(decode_failure<Vin>(ascii_field(11, vin)), record_too_short);
  EXPECT_EQ(decode_failure<Vin>(ascii_field(16, vin)), record_too_short);
  EXPECT_EQ(record_of(decoded<Vin>(ascii_field(17, vin))), Bytes(vin.begin(), vin.end()));
}

}  // namespace
