/*
 * Checks how each small result record decodes a service answer, through the result_codec helpers.
 * Type aliases name one Output type per record shape, and static_asserts require other services'
 * Output types to be those same types, so one shape's rows cover each service listed beside it.
 * The table test feeds hex payloads to an outcome_of decoder per type and expects either the
 * record's hex and logged JSON, or a failure text. The counters test builds its 104-byte payload
 * in code and cuts it to every shorter length. In every case decoding reads the members in order
 * and ignores bytes after the last one.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "services/d_0174/d_0174.hpp"
#include "services/d_019c/d_019c.hpp"
#include "services/d_01a7/d_01a7.hpp"
#include "services/d_0261/d_0261.hpp"
#include "services/d_0407/d_0407.hpp"
#include "services/d_040f/d_040f.hpp"
#include "services/d_0447/d_0447.hpp"
#include "services/d_0448/d_0448.hpp"
#include "services/r_0202/r_0202.hpp"
#include "services/r_0203/r_0203.hpp"
#include "services/r_0544/r_0544.hpp"
#include "services/r_065e/r_065e.hpp"
#include "services/r_c004/r_c004.hpp"
#include "services/r_c005/r_c005.hpp"
#include "services/r_c007/r_c007.hpp"
#include "services/r_c008/r_c008.hpp"
#include "services/r_c009/r_c009.hpp"
#include "services/r_ff00/r_ff00.hpp"
#include "services/r_ff01/r_ff01.hpp"
#include "tests/services/result_codec.hpp"

// Answers of the software-block, programming and diagnosis-protection services
// whose results are a few members: what each answer decodes to, the record it
// gives and the object it logs, or the text it is refused with. Services that
// declare the same record share its rows.
namespace {

using namespace result_codec;
namespace diag_services = zel::services::diag;

using Production_mode = diag_services::d_019c::DataIdentifier_StatusProductionmode::Read::Output;
using Software_vendor = diag_services::d_01a7::DataIdentifier_SoftwareVendor::Read::Output;
using Time_zone = diag_services::d_0447::DataIdentifier_Timezone::Read::Output;
using Unlock_status =
    diag_services::d_0174::DataIdentifier_UnlockStatusOfProtectionOfVehicleDiagnosis::Read::Output;
using Preconditions = diag_services::d_0448::DataIdentifier_ProgrammingPreconditions::Read::Output;
using Attempt_counters = diag_services::d_0407::
    DataIdentifier_ZelLogicalSoftwareBlockCounterOfProgrammingAttempts::Read::Output;
using Unlock_result =
    diag_services::r_c004::RoutineService_UnlockProtectionOfVehicleDiagnosis::Start::Output;
using Preconditions_check =
    diag_services::r_0203::RoutineService_CheckProgrammingPreconditions::Start::Output;
using Logging_data = diag_services::r_c009::
    RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis::Start::Output;

// The records these services share, so that one set of rows holds for each.
static_assert(
    std::is_same_v<Production_mode,
                   diag_services::d_0261::DataIdentifier_OBDDrivingCycleSetOnce::Read::Output>);
// If any of these services declared a distinct Output type, the build would fail here, rather than
// the shared one-byte rows silently not covering it.
static_assert(std::is_same_v<Production_mode,
                             diag_services::r_0202::RoutineService_CheckMemory::Start::Output>);
static_assert(std::is_same_v<Production_mode,
                             diag_services::r_ff00::RoutineService_EraseMemory::Start::Output>);
static_assert(std::is_same_v<
              Production_mode,
              diag_services::r_ff01::RoutineService_CheckProgrammingDependencies::Start::Output>);
static_assert(std::is_same_v<Production_mode,
                             diag_services::r_0544::RoutineService_VerifyPartialSoftwareChecksum::
                                 RequestResults::Output>);
static_assert(std::is_same_v<Production_mode,
                             diag_services::r_065e::RoutineService_ClearDowngradeProtectionData::
                                 RequestResults::Output>);
// 0xC005 and 0xC007 share the two-byte record of 0xC004.
static_assert(
    std::is_same_v<
        Unlock_result,
        diag_services::r_c005::RoutineService_LockProtectionOfVehicleDiagnosis::Start::Output>);
static_assert(
    std::is_same_v<
        Unlock_result,
        diag_services::r_c007::RoutineService_ResetProtectionOfVehicleDiagnosis::Start::Output>);
// 0xC008 shares the byte-then-byte-string record of 0x0448.
static_assert(
    std::is_same_v<Preconditions,
                   diag_services::r_c008::RoutineService_RequestDataOfProtectionOfVehicleDiagnosis::
                       Start::Output>);
// 0x040F shares the 52-counter record of 0x0407, so BlockCountersResult covers both.
static_assert(
    std::is_same_v<
        Attempt_counters,
        diag_services::d_040f::DataIdentifier_ZelLogicalSoftwareBlockLockValue::Read::Output>);

// Each row gives a label, a decoder and the payload in hex, with spaces only grouping fields. It
// then gives either the record in hex and the logged JSON, or nullptr and the failure text.
TEST(SmallResults, DecodeToTheirRecordAndLoggedObjectOrAreRefusedWithTheirText) {
  // Each decoder is outcome_of specialised for one Output type; the rows below pick the one
  // matching their shape.
  const auto one_byte = outcome_of<Production_mode>;
  // Fixed members are read big-endian. For "0a 0b0c 0d0e" this gives 10 and 0x0B0C = 2828, and the
  // trailing 0d0e is ignored.
  const auto vendor = outcome_of<Software_vendor>;
  // The nine-element array sits behind a 32-bit length. A length below 9 gives record_too_short,
  // even when nine bytes follow. A length of 12 needs all twelve bytes present, or it gives
  // read_beyond_end, and only the first nine go into the record.
  const auto time_zone = outcome_of<Time_zone>;
  const auto status = outcome_of<Unlock_status>;
  const auto two_bytes = outcome_of<Unlock_result>;
  // A byte string takes exactly as many bytes as its length counts. A length beyond the bytes
  // left, up to 0xFFFFFFFF, gives invalid_end. A payload that ends inside the length field gives
  // read_beyond_end instead.
  const auto byte_string = outcome_of<Preconditions_check>;
  const auto byte_then_bytes = outcome_of<Preconditions>;
  const auto logging = outcome_of<Logging_data>;
  // A zero-length string adds no bytes to the record, so "07 00000000" yields the record "07" and
  // an empty vector in the JSON.
  expect_hex_examples({
      // One unsigned byte (0x019C, 0x0261; the Start results of 0x0202, 0xFF00,
      // 0xFF01; the RequestResults results of 0x0544, 0x065E).
      {"one byte 00", one_byte, "00", "00", R"({"1_uint8":0})"},
      {"one byte of three", one_byte, "05 06 07", "05", R"({"1_uint8":5})"},
      {"one byte, none sent", one_byte, "", nullptr, read_beyond_end},
      // A byte and a 16-bit value (0x01A7).
      {"vendor 01 0203", vendor, "01 0203", "010203", R"({"1_uint8":1,"2_uint16":515})"},
      {"vendor 00 1234", vendor, "00 1234", "001234", R"({"1_uint8":0,"2_uint16":4660})"},
      {"vendor ff ffff", vendor, "ff ffff", "ffffff", R"({"1_uint8":255,"2_uint16":65535})"},
      {"vendor of five bytes", vendor, "0a 0b0c 0d0e", "0a0b0c",
       R"({"1_uint8":10,"2_uint16":2828})"},
      {"vendor of two bytes", vendor, "01 02", nullptr, read_beyond_end},
      {"vendor of one byte", vendor, "01", nullptr, read_beyond_end},
      {"vendor of no byte", vendor, "", nullptr, read_beyond_end},
      // Nine bytes behind a length field (0x0447).
      {"time zone, exact", time_zone, "00000009 010203040506070809", "010203040506070809",
       R"({"1_array":[1,2,3,4,5,6,7,8,9]})"},
      {"time zone, length 12 and twelve bytes", time_zone, "0000000c 010203040506070809 0a0b0c",
       "010203040506070809", R"({"1_array":[1,2,3,4,5,6,7,8,9]})"},
      {"time zone, bytes after the field", time_zone, "00000009 010203040506070809 ffff",
       "010203040506070809", R"({"1_array":[1,2,3,4,5,6,7,8,9]})"},
      {"time zone, length 12 and nine bytes", time_zone, "0000000c 010203040506070809", nullptr,
       read_beyond_end},
      {"time zone, length 8 and nine bytes", time_zone, "00000008 010203040506070809", nullptr,
       record_too_short},
      {"time zone, length 0 and nine bytes", time_zone, "00000000 010203040506070809", nullptr,
       record_too_short},
      {"time zone, length 9 and eight bytes", time_zone, "00000009 0102030405060708", nullptr,
       read_beyond_end},
      {"time zone, three bytes", time_zone, "000000", nullptr, read_beyond_end},
      {"time zone, no byte", time_zone, "", nullptr, read_beyond_end},
      // Four unsigned bytes (0x0174).
      {"unlock status", status, "0a 0b 0c 0d", "0a0b0c0d",
       R"({"1_uint8":10,"2_uint8":11,"3_uint8":12,"4_uint8":13})"},
      {"unlock status of six bytes", status, "0a 0b 0c 0d 0e 0f", "0a0b0c0d",
       R"({"1_uint8":10,"2_uint8":11,"3_uint8":12,"4_uint8":13})"},
      {"unlock status of three bytes", status, "0a 0b 0c", nullptr, read_beyond_end},
      {"unlock status of no byte", status, "", nullptr, read_beyond_end},
      // Two unsigned bytes (the Start results of 0xC004, 0xC005, 0xC007).
      {"two bytes", two_bytes, "5a a5", "5aa5", R"({"1_uint8":90,"2_uint8":165})"},
      {"two bytes of three", two_bytes, "01 5a ff", "015a", R"({"1_uint8":1,"2_uint8":90})"},
      {"two bytes of five", two_bytes, "5a a5 01 02 03", "5aa5", R"({"1_uint8":90,"2_uint8":165})"},
      {"two bytes, one sent", two_bytes, "5a", nullptr, read_beyond_end},
      {"two bytes, none sent", two_bytes, "", nullptr, read_beyond_end},
      // A byte string behind its length (the Start result of 0x0203).
      {"byte string of three, a fourth after it", byte_string, "00000003 0a0b0c 0d", "0a0b0c",
       R"({"1_vector":[10,11,12]})"},
      {"byte string of one, a byte after it", byte_string, "00000001 07 08", "07",
       R"({"1_vector":[7]})"},
      {"empty byte string", byte_string, "00000000", "", R"({"1_vector":[]})"},
      {"byte string longer than the bytes sent", byte_string, "00000004 0a0b0c", nullptr,
       invalid_end},
      {"byte string, three bytes of its length", byte_string, "000000", nullptr, read_beyond_end},
      // A byte, then a byte string (0x0448; the Start result of 0xC008).
      {"byte and empty string", byte_then_bytes, "07 00000000", "07",
       R"({"1_uint8":7,"2_vector":[]})"},
      {"byte and string of three", byte_then_bytes, "07 00000003 aabbcc", "07aabbcc",
       R"({"1_uint8":7,"2_vector":[170,187,204]})"},
      {"byte and string of two, a byte after it", byte_then_bytes, "01 00000002 aabb cc", "01aabb",
       R"({"1_uint8":1,"2_vector":[170,187]})"},
      {"byte and string of one, bytes after it", byte_then_bytes, "07 00000001 aa ffff", "07aa",
       R"({"1_uint8":7,"2_vector":[170]})"},
      {"string one byte short", byte_then_bytes, "07 00000003 aabb", nullptr, invalid_end},
      {"string of three with one byte sent", byte_then_bytes, "01 00000003 aa", nullptr,
       invalid_end},
      {"largest string length", byte_then_bytes, "07 ffffffff aabb", nullptr, invalid_end},
      {"byte and a cut length", byte_then_bytes, "01 000000", nullptr, read_beyond_end},
      {"byte alone", byte_then_bytes, "01", nullptr, read_beyond_end},
      {"no byte", byte_then_bytes, "", nullptr, read_beyond_end},
      // A byte, a 16-bit value and a byte string (the Start result of 0xC009).
      {"logging data, a byte after it", logging, "05 012c 00000002 aabb ff", "05012caabb",
       R"({"1_uint8":5,"2_uint16":300,"3_vector":[170,187]})"},
      {"logging data with an empty string", logging, "05 0102 00000000", "050102",
       R"({"1_uint8":5,"2_uint16":258,"3_vector":[]})"},
      {"logging data of six bytes", logging, "05 0102 000000", nullptr, read_beyond_end},
      {"logging data with the largest length", logging, "05 0102 ffffffff aabb", nullptr,
       invalid_end},
  });
}

// ---- 52 unsigned 16-bit values (0x0407, 0x040F) -------------------------------

Bytes counters_payload() {
  // Builds 52 big-endian 16-bit values 1 to 52, 104 bytes in all: bytes 0 and 1 are 00 01, giving
  // 1, and bytes 102 and 103 are 00 34, giving 52.
  Bytes bytes;
  for (int i = 1; i <= 52; ++i) {
    bytes.push_back(0x00);
    bytes.push_back(static_cast<std::uint8_t>(i));
  }
  return bytes;
}

TEST(BlockCountersResult, TakesTheFirst104BytesBigEndianAndLogsThemInKeyOrder) {
  const Bytes good = counters_payload();
  const auto output = decoded<Attempt_counters>(good);
  // The record is the 104 bytes as sent, so it equals the payload.
  EXPECT_EQ(record_of(output), good);
  const std::string text = json_of(output);
  // The logged object lists its keys in string order, not numeric order: "10_uint16" comes before
  // "1_uint16" because '0' sorts below '_'. That is why 1 appears after 10 to 19.
  EXPECT_EQ(
      key_positions(text),
      (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1,  20, 21, 22, 23, 24, 25, 26,
                        27, 28, 29, 2,  30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 3,  40, 41, 42,
                        43, 44, 45, 46, 47, 48, 49, 4,  50, 51, 52, 5,  6,  7,  8,  9}));
  // Whatever the order, each key must still hold its own number.
  const auto json = nlohmann::json::parse(text);
  for (int i = 1; i <= 52; ++i) {
    EXPECT_EQ(json.at(std::to_string(i) + "_uint16"), i);
  }

  Bytes extreme = good;
  // Setting the first value to 0xFFFF and the last to 0x1234 (4660) checks that both ends are read
  // big-endian and copied back into the record unchanged.
  extreme[0] = 0xFF;
  extreme[1] = 0xFF;
  extreme[102] = 0x12;
  extreme[103] = 0x34;
  const auto extremes = decoded<Attempt_counters>(extreme);
  EXPECT_EQ(extremes.member<1>(), 0xFFFF);
  EXPECT_EQ(extremes.member<52>(), 0x1234);
  EXPECT_EQ(nlohmann::json::parse(json_of(extremes)).at("52_uint16"), 4660);
  EXPECT_EQ(record_of(extremes), extreme);

  Bytes longer = good;
  // A 105th byte is ignored, so the record is still the first 104 bytes.
  append(longer, {0xAB});
  EXPECT_EQ(record_of(decoded<Attempt_counters>(longer)), good);
  // Every payload from 0 to 103 bytes ends before the last counter and must fail with
  // read_beyond_end.
  for (std::size_t size = 0; size < 104; ++size) {
    EXPECT_EQ(decode_failure<Attempt_counters>(
                  Bytes(good.begin(), good.begin() + static_cast<long>(size))),
              read_beyond_end)
        << size << " bytes";
  }
}

}  // namespace
