/*
 * Decodes results built from fixed byte arrays, each behind its own four-byte length field, and
 * checks the record, the failure text and the logged JSON. arrays_payload builds each answer from
 * a list of arrays plus a map of Field overrides keyed by member number. A Field gives the length
 * to announce and how many surplus bytes to put after that member's array. The cases show the
 * rules: a length above an array's size skips exactly that surplus, a length below the size gives
 * record_too_short, and bytes missing anywhere give read_beyond_end. Allocation tracking checks
 * that the largest length is refused without a large allocation.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/d_f15b/d_f15b.hpp"
#include "services/d_f17c/d_f17c.hpp"
#include "services/d_f187/d_f187.hpp"
#include "services/d_f190/d_f190.hpp"
#include "services/d_f195/d_f195.hpp"
#include "services/d_f197/d_f197.hpp"
#include "services/d_f1a2/d_f1a2.hpp"
#include "services/d_f1aa/d_f1aa.hpp"
#include "services/d_f1b1/d_f1b1.hpp"
#include "services/d_f1b3/d_f1b3.hpp"
#include "tests/services/allocation_tracking.hpp"
#include "tests/services/result_codec.hpp"

// Results made of fixed byte arrays, each behind its own length field: the 52
// blocks of 0xF15B, the four arrays of the identification string (0xF17C), and
// the identification records of one array each, whose size alone tells the
// length field it takes.
namespace {

using namespace result_codec;
namespace diag_services = zel::services::diag;
using Fingerprints = diag_services::d_f15b::
    DataIdentifier_FingerprintAndProgrammingDateOfLogicalSoftwareBlocks::Read::Output;
using Identification =
    diag_services::d_f17c::DataIdentifier_ZelQuorlIdentificationString::Read::Output;
using Vin = diag_services::d_f190::DataIdentifier_VehicleIdentificationNumber::Read::Output;
using Spare_part = diag_services::d_f187::DataIdentifier_ZelSparePartNumber::Read::Output;
using Supplier_version =
    diag_services::d_f195::DataIdentifier_SystemSupplierECUSoftwareVersionNumber::Read::Output;
using Engine_type = diag_services::d_f197::DataIdentifier_ZelSystemNameOrEngineType::Read::Output;
using Odx_version = diag_services::d_f1a2::DataIdentifier_ASAMODXFileVersion::Read::Output;
using Workshop_name = diag_services::d_f1aa::DataIdentifier_ZelWorkshopSystemName::Read::Output;
using Data_set_id =
    diag_services::d_f1b1::DataIdentifier_ZelApplicationDataSetIdentification::Read::Output;
using Data_set_name = diag_services::d_f1b3::DataIdentifier_ZelDataSetName::Read::Output;

// Each of the 52 blocks is 10 bytes behind a 4-byte length, so the well-formed payload is 52 × 14
// = 728 bytes and the record is 52 × 10 = 520.
constexpr int blocks = 52;

// The 10 bytes of block k (1 to 52): its number first, so that a block out of
// place shows.
Bytes block(int k) {
  // Byte 0 is k and bytes 1 to 9 are A1 to A9, so the blocks differ only in their first byte.
  Bytes bytes{static_cast<std::uint8_t>(k)};
  for (int j = 1; j < 10; ++j) {
    bytes.push_back(static_cast<std::uint8_t>(0xA0 + j));
  }
  return bytes;
}

std::vector<Bytes> block_list() {
  std::vector<Bytes> list;
  for (int k = 1; k <= blocks; ++k) {
    list.push_back(block(k));
  }
  return list;
}

// A Read payload of the 52 blocks; blocks not in `fields` are sent well formed.
Bytes payload(const std::map<int, Field>& fields = {}) {
  // The keys of fields are block numbers 1 to 52; every other block gets length 10 and no surplus.
  return arrays_payload(block_list(), fields);
}

// This is the record a correct decoding gives: blocks 1 to 52 one after another, with no length
// fields.
Bytes all_blocks() {
  Bytes record;
  for (const Bytes& bytes : block_list()) {
    append(record, bytes);
  }
  return record;
}

TEST(FingerprintResult, WellFormedAnswerOf728BytesGivesThe520BytesInBlockOrder) {
  const Bytes good = payload();
  // Guards the payload builder before the decoder is judged: 52 fields of 4 length bytes plus 10
  // array bytes.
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
           // k % 3 gives a surplus of 0, 1 or 2, and the length is 10 plus that surplus. So block
           // 5 announces 12 and carries 2 surplus bytes, while block 3 announces 10 and carries
           // none.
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
    // The surplus bytes and the trailing bytes are all dropped, so every case gives the same
    // 520-byte record.
    EXPECT_EQ(record_of(decoded<Fingerprints>(c.payload)), all_blocks());
  }
}

TEST(FingerprintResult, FirstBadFieldEndsTheDecodingWithItsText) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  // Blocks 1 to 36 take 14 bytes each, so member_37's length field starts at 14 × 36 = 504.
  const std::size_t field_37 = std::size_t{14} * 36;  // where member_37's length field starts
  // Cutting at field_37 + 4 keeps member_37's short length field and nothing after it, yet the
  // expected text is still record_too_short. So a short length is refused before any array byte is
  // needed. Cutting at 14 × 19 + 3 keeps three of the four bytes of member_20's length field. The
  // largest length for member_1 gives read_beyond_end, the same text as too few bytes.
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
  // First the keys must appear in the text in the order written_key_order gives. Then each k_array
  // value must equal block k, which catches blocks swapped between keys.
  EXPECT_EQ(key_positions(text), written_key_order(blocks));
  const auto json = nlohmann::json::parse(text);
  for (int k = 1; k <= blocks; ++k) {
    EXPECT_EQ(json.at(std::to_string(k) + "_array").get<Bytes>(), block(k)) << "member_" << k;
  }
}

// ASCII text behind the given length, used by the VIN and spare-part cases.
Bytes ascii_field(std::uint32_t length, const std::string& text) {
  return with_length(length, Bytes(text.begin(), text.end()));
}

TEST(VehicleIdentificationNumberResult, RejectsTheLengthFieldThatTheSparePartNumberTakes) {
  const std::string vin = "ZLA7B4C21K0123456";
  // An 11-byte length suits the spare-part number but is below the VIN's 17 bytes, so the VIN
  // refuses it. Length 16 is also short, and length 17 gives the whole VIN as the record.
  EXPECT_EQ(decode_failure<Spare_part>(ascii_field(11, "Z0012345678")), "");
  EXPECT_EQ(decode_failure<Vin>(ascii_field(11, vin)), record_too_short);
  EXPECT_EQ(decode_failure<Vin>(ascii_field(16, vin)), record_too_short);
  EXPECT_EQ(record_of(decoded<Vin>(ascii_field(17, vin))), Bytes(vin.begin(), vin.end()));
}

// ---- 0xF17C: arrays of 7, 8, 4 and 4 bytes ---------------------------------------

// The answer whose record is the bytes 01 to 17 (hex); members not in `fields`
// are sent with the length of their size.
Bytes identification(const std::map<int, Field>& fields = {}) {
  // counting(s, n) gives s to s + n - 1, so the four members hold 1 to 7, 8 to 15, 16 to 19 and 20
  // to 23. Together these make counting(1, 23).
  return arrays_payload({counting(1, 7), counting(8, 8), counting(16, 4), counting(20, 4)}, fields);
}

TEST(IdentificationStringResult, SkipsEachSurplusTheLengthFieldsAnnounceOrRefusesAShortField) {
  // The instantiation is kept as a function pointer, so each Example can carry its decoder.
  const auto decode = outcome_of<Identification>;
  const Bytes record = counting(1, 23);
  const std::string json = R"({"1_array":[1,2,3,4,5,6,7],"2_array":[8,9,10,11,12,13,14,15],)"
                           R"("3_array":[16,17,18,19],"4_array":[20,21,22,23]})";
  const std::uint32_t huge = 16777223;  // member_1's 7 bytes and 16,777,216 surplus bytes
  // The huge length is accepted when all 16,777,216 surplus bytes are present. It is refused with
  // read_beyond_end when even one is missing. Lengths of 6, 7, 3 and 3, one below each member's
  // size, give record_too_short member by member. Cutting at 13 bytes leaves member_1's 11 bytes
  // and two bytes of member_2's length field.
  expect_examples({
      {"length 9 for member_1: the 2 surplus bytes skipped, member_2's length field after them",
       decode, identification({{1, {9, 2}}}), record, json},
      {"bytes after member_4", decode, concat({identification(), {0x01, 0x02, 0x03}}), record,
       json},
      {"length 16,777,223 for member_1 with all its surplus", decode,
       identification({{1, {huge, 16777216}}}), record, json},
      {"length 16,777,223 for member_1, one surplus byte short", decode,
       identification({{1, {huge, 16777215}}}), std::nullopt, read_beyond_end},
      {"length 16,777,223 for member_1 without surplus", decode, identification({{1, {huge}}}),
       std::nullopt, read_beyond_end},
      {"length 6 for member_1", decode, identification({{1, {6}}}), std::nullopt, record_too_short},
      {"length 7 for member_2", decode, identification({{2, {7}}}), std::nullopt, record_too_short},
      {"length 3 for member_3", decode, identification({{3, {3}}}), std::nullopt, record_too_short},
      {"length 3 for member_4", decode, identification({{4, {3}}}), std::nullopt, record_too_short},
      {"length 10 for member_4 with only its 4 bytes", decode, identification({{4, {10}}}),
       std::nullopt, read_beyond_end},
      {"ending after two bytes of member_2's length field", decode, cut(identification(), 13),
       std::nullopt, read_beyond_end},
      {"two bytes of the first length field", decode, Bytes{0x00, 0x00}, std::nullopt,
       read_beyond_end},
      {"empty payload", decode, Bytes{}, std::nullopt, read_beyond_end},
  });
}

// ---- One array behind its length field ---------------------------------------------

// The logged object of a one-array result holding these bytes.
std::string array_json(const Bytes& bytes) {
  // Decimal values joined by commas without spaces; for example, the bytes 30 31 give
  // {"1_array":[48,49]}.
  std::string json = R"({"1_array":[)";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    json += (i == 0 ? "" : ",") + std::to_string(bytes[i]);
  }
  return json + "]}";
}

// The answer gives these bytes to the record; the array's bytes are the first of `sent`.
Example taken(std::string what, Outcome (*decode)(const Bytes&), std::uint32_t length,
              const Bytes& sent, std::size_t size) {
  // The record is the first `size` bytes of `sent`, and the rest is the announced surplus. For
  // example, length 13 with 13 bytes and size 11 expects the first 11 bytes, and the JSON is built
  // from those same bytes.
  const Bytes record = cut(sent, size);
  return {std::move(what), decode, with_length(length, sent), record, array_json(record)};
}

Example refused(std::string what, Outcome (*decode)(const Bytes&), Bytes payload,
                const char* text) {
  // An empty record marks a refusal; the fifth field then holds the expected failure text instead
  // of JSON.
  return {std::move(what), decode, std::move(payload), std::nullopt, text};
}

TEST(SingleArrayResults, TakeTheArraySizeSkipTheAnnouncedSurplusAndRefuseAShorterLength) {
  const auto spare_part = outcome_of<Spare_part>;
  const auto vin = outcome_of<Vin>;
  const auto supplier = outcome_of<Supplier_version>;
  const auto engine = outcome_of<Engine_type>;
  const auto odx = outcome_of<Odx_version>;
  const auto workshop = outcome_of<Workshop_name>;
  const Bytes byte_49 = counting(0x01, 49);  // 01 02 ... 31
  // For each array size N: a length below N gives record_too_short, a length above N with its
  // surplus present gives the first N bytes, and a missing surplus byte gives read_beyond_end. For
  // the 48-byte supplier version, length 0x100 needs 256 - 48 = 208 surplus bytes, so 207 fails.
  // The length field is read most significant byte first, so 06 00 00 00 announces 0x06000000 and
  // runs past the 6 bytes.
  std::vector<Example> examples = {
      // 0xF187: 11 bytes.
      refused("spare part, length 0A and 11 bytes", spare_part,
              with_length(0x0A, counting(0x30, 11)), record_too_short),
      taken("spare part, length 13 and 13 bytes", spare_part, 13, counting(0x30, 13), 11),
      refused("spare part, length 13 and 12 bytes", spare_part, with_length(13, counting(0x30, 12)),
              read_beyond_end),
      refused("spare part, length FF FF FF FF and 11 bytes", spare_part,
              with_length(0xFFFFFFFF, counting(0x30, 11)), read_beyond_end),
      refused("spare part, 3 bytes", spare_part, Bytes{0x00, 0x00, 0x00}, read_beyond_end),
      // 0xF190: 17 bytes.
      taken("VIN, length 20 and 20 bytes", vin, 20, counting(0x41, 20), 17),
      refused("VIN, length 20 and 19 bytes", vin, with_length(20, counting(0x41, 19)),
              read_beyond_end),
      refused("VIN, length FF FF FF FF and 17 bytes", vin,
              with_length(0xFFFFFFFF, counting(0x41, 17)), read_beyond_end),
      // 0xF195: 48 bytes, 01 02 ... 30.
      refused("supplier version, length 2F and 48 bytes", supplier,
              with_length(0x2F, cut(byte_49, 48)), record_too_short),
      refused("supplier version, length 31 and exactly 48 bytes", supplier,
              with_length(0x31, cut(byte_49, 48)), read_beyond_end),
      taken("supplier version, length 31 and 49 bytes: the 49th skipped", supplier, 0x31, byte_49,
            48),
      taken("supplier version, length 00 00 01 00 and 208 surplus bytes", supplier, 0x100,
            concat({cut(byte_49, 48), Bytes(208, 0xEE)}), 48),
      refused("supplier version, length 00 00 01 00 and 207 surplus bytes", supplier,
              with_length(0x100, concat({cut(byte_49, 48), Bytes(207, 0xEE)})), read_beyond_end),
      // 0xF197: 13 bytes, 41 42 ... 4D.
      refused("engine type, length 0C and 13 bytes", engine, with_length(0x0C, counting(0x41, 13)),
              record_too_short),
      refused("engine type, length 0E and exactly 13 bytes", engine,
              with_length(0x0E, counting(0x41, 13)), read_beyond_end),
      taken("engine type, length 0E and 14 bytes: the 14th skipped", engine, 0x0E,
            counting(0x41, 14), 13),
      // 0xF1A2: 6 bytes; 0xF1AA: 5 bytes.
      refused("ODX version, length 05 and 6 bytes", odx, with_length(0x05, counting(0x30, 6)),
              record_too_short),
      refused("ODX version, length 08 and only 6 bytes", odx, with_length(0x08, counting(0x30, 6)),
              read_beyond_end),
      refused("ODX version, length 06 00 00 00 (least significant byte first) and 6 bytes", odx,
              concat({{0x06, 0x00, 0x00, 0x00}, counting(0x30, 6)}), read_beyond_end),
      refused("workshop name, length 04 and 5 bytes", workshop,
              with_length(0x04, counting(0x30, 5)), record_too_short),
      taken("workshop name, length 07 and 7 bytes", workshop, 0x07, counting(0x30, 7), 5),
  };
  // 0xF1B1: 14 bytes; 0xF1B3: 29 bytes.
  const std::pair<Outcome (*)(const Bytes&), std::uint32_t> data_sets[] = {
      {outcome_of<Data_set_id>, 14}, {outcome_of<Data_set_name>, 29}};
  // Each data-set type gets the same four checks. For N = 14: length 13 is too short, length 17
  // with 17 bytes gives the first 14, length 17 with 16 bytes is read_beyond_end, and the largest
  // length is read_beyond_end.
  for (const auto& [decode, n] : data_sets) {
    const std::string name = "data set record of " + std::to_string(n) + ", ";
    examples.push_back(refused(name + "length N - 1 and N bytes", decode,
                               with_length(n - 1, counting(0x20, n)), record_too_short));
    examples.push_back(
        taken(name + "length N + 3 and N + 3 bytes", decode, n + 3, counting(0x20, n + 3), n));
    examples.push_back(refused(name + "length N + 3 and N + 2 bytes", decode,
                               with_length(n + 3, counting(0x20, n + 2)), read_beyond_end));
    examples.push_back(refused(name + "length FF FF FF FF and N bytes", decode,
                               with_length(0xFFFFFFFF, counting(0x20, n)), read_beyond_end));
  }
  expect_examples(examples);
}

TEST(SingleArrayResults, RefuseTheLargestLengthWithoutAllocatingForItsSurplus) {
  std::string text;
  // decode is taken as auto so that either outcome_of instantiation fits. The failure text is
  // stored in text, to be checked after the tracked call.
  const auto largest_allocation = [&text](auto decode, const Bytes& payload) {
    return allocation_tracking::largest_allocation_in([&] { text = decode(payload).failure; });
  };
  // Copies of the payload and of the failure's text are all decoding needs.
  EXPECT_LE(
      largest_allocation(outcome_of<Supplier_version>, with_length(0xFFFFFFFF, counting(0x01, 48))),
      1024U);
  EXPECT_EQ(text, read_beyond_end);
  EXPECT_LE(
      largest_allocation(outcome_of<Engine_type>, with_length(0xFFFFFFFF, counting(0x41, 13))),
      1024U);
  EXPECT_EQ(text, read_beyond_end);

  // Decoding an array allocates nothing; the tracking sees what the work does:
  // here it builds the payload of a surplus that is there.
  EXPECT_GE(allocation_tracking::largest_allocation_in([&text] {
              // The length 4096 covers the 48 array bytes plus 4048 surplus, so decoding succeeds
              // with an empty failure. The 4100-byte payload is built inside the tracked lambda,
              // and that build is where the large allocation comes from.
              text = outcome_of<Supplier_version>(
                         with_length(4096, concat({counting(0x01, 48), Bytes(4048, 0)})))
                         .failure;
            }),
            4096U);
  EXPECT_EQ(text, "");
}

}  // namespace
