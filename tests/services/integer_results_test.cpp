/*
 * Checks that fixed-layout results built only from unsigned integers decode big-endian from the
 * front of a payload, write back exactly the bytes they consumed, and log as JSON. Each check goes
 * through the result_codec helpers. decoded builds an Output, record_of gives the bytes it writes
 * back, json_of gives its logged text, and decode_failure gives the failure text. That text must
 * be read_beyond_end whenever a payload ends before the last member. A payload longer than the
 * layout decodes as if it were cut at the layout's end. block_version and block_versions_payload
 * feed both 0xF1AB tests, and the last test drives a table of hex rows through
 * expect_hex_examples.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "services/d_0801/d_0801.hpp"
#include "services/d_0803/d_0803.hpp"
#include "services/d_0804/d_0804.hpp"
#include "services/d_0805/d_0805.hpp"
#include "services/d_0806/d_0806.hpp"
#include "services/d_0808/d_0808.hpp"
#include "services/d_0809/d_0809.hpp"
#include "services/d_080a/d_080a.hpp"
#include "services/d_080b/d_080b.hpp"
#include "services/d_080c/d_080c.hpp"
#include "services/d_080e/d_080e.hpp"
#include "services/d_14a0/d_14a0.hpp"
#include "services/d_14a1/d_14a1.hpp"
#include "services/d_15e0/d_15e0.hpp"
#include "services/d_15f0/d_15f0.hpp"
#include "services/d_15f1/d_15f1.hpp"
#include "services/d_2d92/d_2d92.hpp"
#include "services/d_2d93/d_2d93.hpp"
#include "services/d_493e/d_493e.hpp"
#include "services/d_493f/d_493f.hpp"
#include "services/d_4943/d_4943.hpp"
#include "services/d_f189/d_f189.hpp"
#include "services/d_f1ab/d_f1ab.hpp"
#include "services/d_f1b4/d_f1b4.hpp"
#include "services/d_f1b6/d_f1b6.hpp"
#include "services/d_f1d5/d_f1d5.hpp"
#include "tests/services/result_codec.hpp"

// Results made of raw integers, with no length fields: many members whose
// logged keys sort out of member order (0xF1AB, 0xF1B4), 32-bit members that
// a short payload cuts (0xF189, 0xF1D5), and the answers of the identifiers
// made of a few 8-, 16- or 32-bit values.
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

// Builds the 208-byte 0xF1AB payload: 52 values of four bytes each, written most significant byte
// first, so block 1 gives 01 00 FF 01 and block 52 gives 34 00 FF 34.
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
  // The first value is 0x0100FF01. Reading the same bytes least significant first would give
  // 0x01FF0001, so this check catches a swapped byte order.
  EXPECT_EQ(output.member<1>(), 0x0100FF01U);
  EXPECT_EQ(output.member<52>(), 0x3400FF34U);
  EXPECT_EQ(record_of(output), good);

  // Four trailing bytes must stay out of the record, which still holds only the first 208.
  Bytes longer = good;
  append(longer, {1, 2, 3, 4});
  EXPECT_EQ(record_of(decoded<Block_versions>(longer)), good);

  // 207 cuts inside block 52, 204 ends just before block 52, 3 cuts inside block 1, and 0 is
  // empty; each must fail with the same text.
  for (const std::size_t size : {207U, 204U, 3U, 0U}) {
    EXPECT_EQ(decode_failure<Block_versions>(cut(good, size)), read_beyond_end) << size << " bytes";
  }
}

TEST(BlockVersionsResult, LoggedObjectListsItsKeysInByteOrderEachWithItsOwnValue) {
  const auto output = decoded<Block_versions>(block_versions_payload());
  const std::string text = json_of(output);
  // Keys appear in the byte order of their text, not in member order. For example, "10_uint32"
  // comes before "1_uint32" because '0' (0x30) sorts below '_' (0x5F); written_key_order(52) is
  // the sequence the check expects.
  EXPECT_EQ(key_positions(text), written_key_order(52));
  const auto json = nlohmann::json::parse(text);
  for (std::uint32_t k = 1; k <= 52; ++k) {
    // Looking each key up by name and comparing it with block_version(k) shows that reordering the
    // keys kept every key with its own member's value.
    EXPECT_EQ(json.at(std::to_string(k) + "_uint32").get<std::uint32_t>(), block_version(k));
  }
}

TEST(TechnicalVersionsResult, TakesTheFirst26BytesAndLogsThemInKeyOrder) {
  Bytes good;
  for (int k = 1; k <= 26; ++k) {
    // Bytes 1 to 25 carry their own index and the 26th carries 0xFF, so a shifted read or a value
    // lost at the end would show.
    good.push_back(static_cast<std::uint8_t>(k == 26 ? 0xFF : k));
  }
  const auto output = decoded<Technical_versions>(good);
  EXPECT_EQ(record_of(output), good);

  Bytes longer = good;
  // Fourteen trailing 0x77 bytes must not reach the record.
  append(longer, Bytes(14, 0x77));
  EXPECT_EQ(record_of(decoded<Technical_versions>(longer)), good);
  // A payload one byte short of 26 and an empty payload both fail.
  EXPECT_EQ(decode_failure<Technical_versions>(cut(good, 25)), read_beyond_end);
  EXPECT_EQ(decode_failure<Technical_versions>({}), read_beyond_end);

  const std::string text = json_of(output);
  EXPECT_EQ(key_positions(text), written_key_order(26));
  const auto json = nlohmann::json::parse(text);
  // In the text, "9_uint8" comes last of all 26 keys and "26_uint8" comes before "2_uint8", yet
  // each key still holds its own byte.
  EXPECT_EQ(json.at("1_uint8"), 1);
  EXPECT_EQ(json.at("9_uint8"), 9);
  EXPECT_EQ(json.at("26_uint8"), 255);
}

TEST(SoftwareVersionResult, IsOneBigEndianValueOfFourBytes) {
  // 00 00 01 02, read most significant byte first, is 0x0102, which is 258.
  const auto output = decoded<Software_version>({0x00, 0x00, 0x01, 0x02});
  EXPECT_EQ(output.member_1, 258U);
  EXPECT_EQ(json_of(output), R"({"1_uint32":258})");
  EXPECT_EQ(record_of(output), (Bytes{0x00, 0x00, 0x01, 0x02}));

  // The fifth byte, 0x09, stays out of the record.
  EXPECT_EQ(record_of(decoded<Software_version>({0x00, 0x00, 0x01, 0x02, 0x09})),
            (Bytes{0x00, 0x00, 0x01, 0x02}));
  // All four bytes set give 4294967295, the largest 32-bit value, and the log writes it in full.
  EXPECT_EQ(json_of(decoded<Software_version>({0xFF, 0xFF, 0xFF, 0xFF})),
            R"({"1_uint32":4294967295})");
  // Three, one and zero bytes each end inside or before the single member.
  for (const Bytes& cut_inside : {Bytes{0x00, 0x00, 0x01}, Bytes{0x00}, Bytes{}}) {
    EXPECT_EQ(decode_failure<Software_version>(cut_inside), read_beyond_end)
        << cut_inside.size() << " bytes";
  }
}

TEST(ProjectDataResult, ReadsItsFieldsOf8And32And8And8BitsInOrder) {
  // The layout is 01 for member_1, then 00 00 F1 D5 for member_2 (0xF1D5 is 61909), then 02 and 03
  // for the last two members.
  const Bytes good{0x01, 0x00, 0x00, 0xF1, 0xD5, 0x02, 0x03};
  const auto output = decoded<Project_data>(good);
  EXPECT_EQ(json_of(output), R"({"1_uint8":1,"2_uint32":61909,"3_uint8":2,"4_uint8":3})");
  EXPECT_EQ(record_of(output), good);

  Bytes longer = good;
  append(longer, {0xAA, 0xBB});
  // Two bytes past the seven-byte layout are not recorded.
  EXPECT_EQ(record_of(decoded<Project_data>(longer)), good);

  // Only the 32-bit field has all bits set. A member that took its bytes from a neighbour would
  // show as a nonzero 8-bit value or a smaller member_2.
  const auto largest = decoded<Project_data>({0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00});
  EXPECT_EQ(json_of(largest), R"({"1_uint8":0,"2_uint32":4294967295,"3_uint8":0,"4_uint8":0})");
  EXPECT_EQ(record_of(largest), (Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));

  // Cut before member_1, inside member_2 (1 to 4 bytes), before member_3 and before member_4.
  for (std::size_t size = 0; size < good.size(); ++size) {
    // Sizes 0 to 6 are every length short of the full seven bytes.
    EXPECT_EQ(decode_failure<Project_data>(cut(good, size)), read_beyond_end) << size << " bytes";
  }
}

// ---- A few values of one width ------------------------------------------------

TEST(RawValueResults, TakeTheirValuesBigEndianFromTheFirstBytesAndIgnoreTheRest) {
  using namespace zel::services::diag;
  // outcome_of is instantiated for one Output type and held in a variable so the table rows below
  // can name the type they decode. The rows give 0xF1B6 two 16-bit members, four bytes in all.
  const auto system_id = outcome_of<d_f1b6::DataIdentifier_SystemIdentification::Read::Output>;
  const auto revocation = outcome_of<
      d_0801::DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime::Read::
          Output>;
  // 0x15F1 has four 16-bit members, eight bytes, so the four-byte payload that is a full 0x15F0
  // record is too short for it.
  const auto push_lifetimes = outcome_of<
      d_15f1::DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPushLifetime::Read::Output>;
  // Seven 16-bit members make 14 bytes. Of its 20-byte row the last six bytes are dropped, and 13
  // bytes fail.
  const auto d0803 = outcome_of<
      d_0803::
          DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificateLifetime::
              Read::Output>;
  // Nine 16-bit members make 18 bytes, so 17 bytes fail.
  const auto d0804 = outcome_of<
      d_0804::DataIdentifier_PncCauseFailureInstallationVehicleCertificateLifetime::Read::Output>;
  // Six 16-bit members make 12 bytes. A thirteenth byte is dropped and 11 bytes fail.
  const auto d0805 = outcome_of<
      d_0805::
          DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificatesLifetime::
              Read::Output>;
  // Five 16-bit members make 10 bytes. Its row starts with 012c, which is 300.
  const auto d0806 = outcome_of<
      d_0806::DataIdentifier_PncCauseFailureInstallationRootCertificateContainerLifetime::Read::
          Output>;
  // Six 16-bit members make 12 bytes, so the 13th byte, 0x77, is dropped.
  const auto d080e =
      outcome_of<d_080e::DataIdentifier_PncCauseFailureInstallationContractLifetime::Read::Output>;
  // The single-byte identifiers below take these counts of bytes: 0x15F0 four, 0x14A1 three,
  // 0x14A0 eleven, 0x0808 and 0x080A six, 0x0809 five, 0x080B nine and 0x080C seven.
  const auto push_errors = outcome_of<
      d_15f0::DataIdentifier_PncCauseFailureCommunicationErrorDiagnosticPush::Read::Output>;
  const auto status_outputs =
      outcome_of<d_14a1::DataIdentifier_PositioningStatusOutputs::Read::Output>;
  const auto status_inputs =
      outcome_of<d_14a0::DataIdentifier_PositioningStatusInputs::Read::Output>;
  const auto d0808 =
      outcome_of<d_0808::DataIdentifier_PncCauseFailureInstallationContract::Read::Output>;
  const auto d0809 = outcome_of<
      d_0809::DataIdentifier_PncCauseFailureInstallationRootCertificateContainer::Read::Output>;
  const auto d080a = outcome_of<
      d_080a::
          DataIdentifier_PncCauseFailureCommunicationErrorReportingUnvalidatableRootCertificates::
              Read::Output>;
  const auto d080b = outcome_of<
      d_080b::DataIdentifier_PncCauseFailureInstallationVehicleCertificate::Read::Output>;
  const auto d080c = outcome_of<
      d_080c::DataIdentifier_PncCauseFailureCommunicationErrorInstallationVehicleCertificate::Read::
          Output>;
  // 0x2D92, 0x2D93, 0x493E and 0x493F each read two 32-bit members, eight bytes, so four bytes
  // fail. The value 01000000 is 16777216, which would read as 1 if the bytes were taken least
  // significant first.
  const auto timing_abnormal =
      outcome_of<d_2d92::DataIdentifier_IntrusionDetectionSystemTimingAbnormalEvent::Read::Output>;
  const auto statistics_abnormal = outcome_of<
      d_2d93::DataIdentifier_IntrusionDetectionSystemStatisticsAbnormalEvent::Read::Output>;
  const auto whitelist =
      outcome_of<d_493e::DataIdentifier_IntrusionDetectionSystemWhitelistEvent::Read::Output>;
  const auto timing_blacklist =
      outcome_of<d_493f::DataIdentifier_IntrusionDetectionSystemTimingBlacklistEvent::Read::Output>;
  // 0x15E0 and 0x4943 each hold one 32-bit member of four bytes, and any bytes after it are
  // dropped.
  const auto disable_time =
      outcome_of<d_15e0::DataIdentifier_IntrusionDetectionSystemDisableTime::Read::Output>;
  const auto alerts =
      outcome_of<d_4943::DataIdentifier_IntrusionDetectionSystemNumberOfAlerts::Read::Output>;
  // Each row gives a label, the outcome to check, and the payload in hex, where spaces only group
  // the bytes. Next comes the expected record in hex, or nullptr where decoding must fail, and
  // then the expected JSON or failure text. For example, 0x0801 takes abcd from "abcd 000000", and
  // 0xABCD is 43981.
  expect_hex_examples({
      // 16-bit values.
      {"0xF1B6", system_id, "0102 0304", "01020304", R"({"1_uint16":258,"2_uint16":772})"},
      {"0xF1B6", system_id, "ffff 0000", "ffff0000", R"({"1_uint16":65535,"2_uint16":0})"},
      {"0xF1B6, six bytes", system_id, "0a0b 0c0d 0e0f", "0a0b0c0d",
       R"({"1_uint16":2571,"2_uint16":3085})"},
      {"0xF1B6, three bytes", system_id, "0102 03", nullptr, read_beyond_end},
      {"0x0801, five bytes", revocation, "abcd 000000", "abcd", R"({"1_uint16":43981})"},
      {"0x0801, one byte", revocation, "01", nullptr, read_beyond_end},
      {"0x15F1", push_lifetimes, "00ff ff00 8000 0080", "00ffff0080000080",
       R"({"1_uint16":255,"2_uint16":65280,"3_uint16":32768,"4_uint16":128})"},
      {"0x15F1, the four bytes of 0x15F0's record", push_lifetimes, "0a0b 0c0d", nullptr,
       read_beyond_end},
      {"0x0803, 20 bytes", d0803, "0001 0002 0003 0004 0005 0006 1234 aabbccddeeff",
       "0001000200030004000500061234",
       R"({"1_uint16":1,"2_uint16":2,"3_uint16":3,"4_uint16":4,"5_uint16":5,"6_uint16":6,)"
       R"("7_uint16":4660})"},
      {"0x0803, 13 bytes", d0803, "0001 0002 0003 0004 0005 0006 12", nullptr, read_beyond_end},
      {"0x0803, empty", d0803, "", nullptr, read_beyond_end},
      {"0x0804, 20 bytes", d0804, "1234 0001 ffff 0000 8000 007f 0100 000a 0002 aabb",
       "12340001ffff00008000007f0100000a0002",
       R"({"1_uint16":4660,"2_uint16":1,"3_uint16":65535,"4_uint16":0,"5_uint16":32768,)"
       R"("6_uint16":127,"7_uint16":256,"8_uint16":10,"9_uint16":2})"},
      {"0x0804, 17 bytes", d0804, "1234 0001 ffff 0000 8000 007f 0100 000a 00", nullptr,
       read_beyond_end},
      {"0x0804, empty", d0804, "", nullptr, read_beyond_end},
      {"0x0805, 13 bytes", d0805, "0001 0002 0003 0004 0005 0006 ff", "000100020003000400050006",
       R"({"1_uint16":1,"2_uint16":2,"3_uint16":3,"4_uint16":4,"5_uint16":5,"6_uint16":6})"},
      {"0x0805, 11 bytes", d0805, "0001 0002 0003 0004 0005 00", nullptr, read_beyond_end},
      {"0x0805, one byte", d0805, "00", nullptr, read_beyond_end},
      {"0x0806, 11 bytes", d0806, "012c 0002 0003 0004 0005 ff", "012c0002000300040005",
       R"({"1_uint16":300,"2_uint16":2,"3_uint16":3,"4_uint16":4,"5_uint16":5})"},
      {"0x0806, 9 bytes", d0806, "0001 0002 0003 0004 00", nullptr, read_beyond_end},
      {"0x0806, one byte", d0806, "00", nullptr, read_beyond_end},
      {"0x080E, 13 bytes", d080e, "0001 0002 0003 0004 0005 ffff 77", "00010002000300040005ffff",
       R"({"1_uint16":1,"2_uint16":2,"3_uint16":3,"4_uint16":4,"5_uint16":5,"6_uint16":65535})"},
      {"0x080E, 11 bytes", d080e, "0001 0002 0003 0004 0005 ff", nullptr, read_beyond_end},
      {"0x080E, one byte", d080e, "00", nullptr, read_beyond_end},
      {"0x080E, empty", d080e, "", nullptr, read_beyond_end},
      // Single bytes.
      {"0x15F0", push_errors, "ff 00 80 01", "ff008001",
       R"({"1_uint8":255,"2_uint8":0,"3_uint8":128,"4_uint8":1})"},
      {"0x14A1", status_outputs, "00 ff 00", "00ff00",
       R"({"1_uint8":0,"2_uint8":255,"3_uint8":0})"},
      {"0x14A1", status_outputs, "ff 00 ff", "ff00ff",
       R"({"1_uint8":255,"2_uint8":0,"3_uint8":255})"},
      {"0x14A0, twelve bytes", status_inputs, "01 02 03 04 05 06 07 08 09 0a 0b 0c",
       "0102030405060708090a0b",
       R"({"10_uint8":10,"11_uint8":11,"1_uint8":1,"2_uint8":2,"3_uint8":3,"4_uint8":4,)"
       R"("5_uint8":5,"6_uint8":6,"7_uint8":7,"8_uint8":8,"9_uint8":9})"},
      {"0x0808, nine bytes", d0808, "01 02 03 04 05 06 07 08 09", "010203040506",
       R"({"1_uint8":1,"2_uint8":2,"3_uint8":3,"4_uint8":4,"5_uint8":5,"6_uint8":6})"},
      {"0x080A, nine bytes", d080a, "01 02 03 04 05 06 07 08 09", "010203040506",
       R"({"1_uint8":1,"2_uint8":2,"3_uint8":3,"4_uint8":4,"5_uint8":5,"6_uint8":6})"},
      {"0x0809, seven bytes", d0809, "01 00 ff 10 02 aa bb", "0100ff1002",
       R"({"1_uint8":1,"2_uint8":0,"3_uint8":255,"4_uint8":16,"5_uint8":2})"},
      {"0x080B, twelve bytes", d080b, "01 02 03 04 05 06 07 08 09 0a 0b 0c", "010203040506070809",
       R"({"1_uint8":1,"2_uint8":2,"3_uint8":3,"4_uint8":4,"5_uint8":5,"6_uint8":6,"7_uint8":7,)"
       R"("8_uint8":8,"9_uint8":9})"},
      {"0x080C, nine bytes", d080c, "01 02 03 04 05 06 07 08 09", "01020304050607",
       R"({"1_uint8":1,"2_uint8":2,"3_uint8":3,"4_uint8":4,"5_uint8":5,"6_uint8":6,"7_uint8":7})"},
      // 32-bit values.
      {"0x2D92", timing_abnormal, "01000000 00000000", "0100000000000000",
       R"({"1_uint32":16777216,"2_uint32":0})"},
      {"0x2D92", timing_abnormal, "ffffffff ffffffff", "ffffffffffffffff",
       R"({"1_uint32":4294967295,"2_uint32":4294967295})"},
      {"0x2D92, four bytes", timing_abnormal, "12345678", nullptr, read_beyond_end},
      {"0x2D93", statistics_abnormal, "01000000 00000000", "0100000000000000",
       R"({"1_uint32":16777216,"2_uint32":0})"},
      {"0x2D93, four bytes", statistics_abnormal, "12345678", nullptr, read_beyond_end},
      {"0x493E", whitelist, "01000000 00000000", "0100000000000000",
       R"({"1_uint32":16777216,"2_uint32":0})"},
      {"0x493E, four bytes", whitelist, "12345678", nullptr, read_beyond_end},
      {"0x493F", timing_blacklist, "01000000 00000000", "0100000000000000",
       R"({"1_uint32":16777216,"2_uint32":0})"},
      {"0x493F, four bytes", timing_blacklist, "12345678", nullptr, read_beyond_end},
      {"0x15E0", disable_time, "00000000", "00000000", R"({"1_uint32":0})"},
      {"0x15E0", disable_time, "ffffffff", "ffffffff", R"({"1_uint32":4294967295})"},
      {"0x15E0, six bytes", disable_time, "aabbccdd eeff", "aabbccdd",
       R"({"1_uint32":2864434397})"},
      {"0x4943", alerts, "ffffffff", "ffffffff", R"({"1_uint32":4294967295})"},
      {"0x4943, six bytes", alerts, "00000005 aabb", "00000005", R"({"1_uint32":5})"},
  });
}

}  // namespace
