/*
 * Checks how the network-security result types decode a Read payload. Each test builds the payload
 * with field(): a 4-byte length field, the member's bytes, then 0xEE filler. It then compares
 * either the record re-serialized by record_of with the JSON object from json_of, or the
 * std::out_of_range text from decode_failure. The 0x1110 failure record and the 0xB03B address are
 * probed with surplus lengths, with lengths under a member's size and with every truncation of
 * their minimal payloads. The 0xB103 counter is probed with two, three, one and zero bytes.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "services/d_1110/d_1110.hpp"
#include "services/d_b03b/d_b03b.hpp"
#include "services/d_b03f/d_b03f.hpp"
#include "services/d_b103/d_b103.hpp"
#include "tests/services/result_codec.hpp"

// The network-security records made of byte arrays, each behind its own length
// field that may announce surplus bytes after the array: the 34-byte failure
// record (16, 2 and 16 bytes) of 0x1110 and 0xB03F and the 18-byte network
// address (16 and 2 bytes) of 0xB03B; and the raw 16-bit SOME/IP counters.
namespace {

using namespace result_codec;
using Tls_failure = zel::services::diag::d_1110::
    DataIdentifier_TransportLayerSecurityExtensionForbidden::Read::Output;
using Certificate_failure = zel::services::diag::d_b03f::
    DataIdentifier_TransportLayerSecurityCertificateVerificationFailed::Read::Output;
using Network_address = zel::services::diag::d_b03b::DataIdentifier_NetworkAddress::Read::Output;
using Counter = zel::services::diag::d_b103::
    DataIdentifier_SomeipCounterInvalidSomeipSubscriptions::Read::Output;

// Only Tls_failure is decoded below. This assertion is what lets those tests speak for 0xB03F too,
// and the build stops if the two Read outputs become different types.
static_assert(std::is_same_v<Tls_failure, Certificate_failure>,
              "both failure identifiers share one record layout");

// One array as sent: its length field, its bytes, then `surplus` further bytes.
Bytes field(std::uint32_t length, const Bytes& member, std::size_t surplus = 0) {
  // The length written does not have to equal member.size(). A length below the member's size is
  // used to get record_too_short, and one above it, with the surplus present or missing, to test
  // skipping. field(16, first_16) gives 20 bytes.
  Bytes bytes = length_field(length);
  append(bytes, member);
  // The 0xEE filler stands for the surplus the length announces. The decoder must skip it and it
  // never reaches the record, so its value is never checked.
  append(bytes, Bytes(surplus, 0xEE));
  return bytes;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to) {
  // Copies bytes [from, to), so callers keep from <= to <= bytes.size(). The casts give the signed
  // offsets that iterator arithmetic takes.
  return Bytes(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
}

// first_16 holds 16 to 31 and last_16 holds 32 to 47, as the logged JSON shows, so each array can
// be told apart by value. The port bytes 01 BB log as [1,187].
const Bytes first_16 = counting(0x10, 16);
const Bytes port{0x01, 0xBB};
const Bytes last_16 = counting(0x20, 16);

// One payload and what it must come to: the failure text when failure is set, otherwise the
// re-serialized record.
struct Decode_case {
  const char* what;
  Bytes payload;
  const char* failure;  // nullptr: decodes to `record`
  Bytes record;
};

template <typename Output>
void expect_decoding(const std::vector<Decode_case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.failure != nullptr) {
      EXPECT_EQ(decode_failure<Output>(c.payload), c.failure);
    } else {
      // ASSERT returns from the whole helper, so the rows after one that fails to decode go
      // unchecked, and decoded() is never reached on a payload that throws.
      ASSERT_EQ(decode_failure<Output>(c.payload), "");
      EXPECT_EQ(record_of(decoded<Output>(c.payload)), c.record);
    }
  }
}

// Offsets in the minimal 46 bytes: L1 at 0, member_1 at 4 to 19, L2 at 20, member_2 at 24 and 25,
// L3 at 26, member_3 at 30 to 45. The record keeps only the 34 member bytes.
TEST(TlsFailureRecord, MinimalAnswerOf46BytesGivesTheArraysAtOffsets4And24And30) {
  const Bytes payload = concat({field(16, first_16), field(2, port), field(16, last_16)});
  ASSERT_EQ(payload.size(), 46U);
  const auto output = decoded<Tls_failure>(payload);
  EXPECT_EQ(record_of(output),
            concat({slice(payload, 4, 20), slice(payload, 24, 26), slice(payload, 30, 46)}));
  EXPECT_EQ(json_of(output),
            R"({"1_array":[16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31],"2_array":[1,187],)"
            R"("3_array":[32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47]})");
}

TEST(TlsFailureRecord, SkipsAnnouncedSurplusAndRejectsShortOrTruncatedFields) {
  const Bytes record = concat({first_16, port, last_16});
  const Bytes minimal = concat({field(16, first_16), field(2, port), field(16, last_16)});
  // Announced surplus is skipped only when it is present. L1 = 20 with four filler bytes puts L2
  // at offset 24 and decodes, while L3 = 17 in the minimal layout asks for a 47th byte and gives
  // read_beyond_end. A length below the member's size gives record_too_short even when every byte
  // is there.
  std::vector<Decode_case> cases = {
      {"L1 = 20: four surplus bytes skipped, L2 right after them",
       concat({field(20, first_16, 4), field(2, port), field(16, last_16)}), nullptr, record},
      {"four bytes after member_3 (50 bytes) change nothing", concat({minimal, {1, 2, 3, 4}}),
       nullptr, record},
      {"L1 = 20 with only three bytes after member_1", field(20, first_16, 3), read_beyond_end, {}},
      {"L3 = 17: member_3's surplus byte is missing",
       concat({field(16, first_16), field(2, port), field(17, last_16)}),
       read_beyond_end,
       {}},
      {"L2 = 1 with every byte present",
       concat({field(16, first_16), field(1, port), field(16, last_16)}),
       record_too_short,
       {}},
      {"L1 = 0",
       concat({field(0, first_16), field(2, port), field(16, last_16)}),
       record_too_short,
       {}},
      {"L3 = 15",
       concat({field(16, first_16), field(2, port), field(15, last_16)}),
       record_too_short,
       {}},
  };
  expect_decoding<Tls_failure>(cases);
  // Every prefix from 0 to 45 bytes, including cuts inside a length field, fails as
  // read_beyond_end and never as record_too_short.
  for (std::size_t size = 0; size < minimal.size(); ++size) {
    EXPECT_EQ(decode_failure<Tls_failure>(slice(minimal, 0, size)), read_beyond_end)
        << size << " bytes";
  }
}

TEST(NetworkAddressRecord, MinimalAnswerOf26BytesGivesThe18BytesAndLogsBothArrays) {
  const Bytes payload = concat({field(16, first_16), field(2, port)});
  ASSERT_EQ(payload.size(), 26U);
  const auto output = decoded<Network_address>(payload);
  EXPECT_EQ(record_of(output), concat({slice(payload, 4, 20), slice(payload, 24, 26)}));
  EXPECT_EQ(json_of(output),
            R"({"1_array":[16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31],"2_array":[1,187]})");
}

TEST(NetworkAddressRecord, SkipsAnnouncedSurplusAndRejectsShortOrTruncatedFields) {
  const Bytes record = concat({first_16, port});
  const Bytes minimal = concat({field(16, first_16), field(2, port)});
  const Bytes long_first = concat({field(20, first_16, 4), field(2, port)});
  ASSERT_EQ(slice(long_first, 28, 30), port);  // member_2 at offsets 28 and 29
  // L2 = 3 decodes only when the 27th byte is there to be skipped; in the minimal 26 bytes the
  // same length gives read_beyond_end. L1 = 15, L2 = 1 and L2 = 0 are refused as record_too_short.
  std::vector<Decode_case> cases = {
      {"L1 = 20: L2 read at offset 24, member_2 at 28", long_first, nullptr, record},
      {"L2 = 3 with its 27th byte present", concat({field(16, first_16), field(3, port, 1)}),
       nullptr, record},
      {"four bytes after member_2 (30 bytes) change nothing", concat({minimal, {1, 2, 3, 4}}),
       nullptr, record},
      {"L1 = 20 with only three bytes after member_1", field(20, first_16, 3), read_beyond_end, {}},
      {"L2 = 3 in the minimal 26 bytes",
       concat({field(16, first_16), field(3, port)}),
       read_beyond_end,
       {}},
      {"L1 = 15 with every byte present",
       concat({field(15, first_16), field(2, port)}),
       record_too_short,
       {}},
      {"L2 = 1", concat({field(16, first_16), field(1, port)}), record_too_short, {}},
      {"L2 = 0", concat({field(16, first_16), field(0, port)}), record_too_short, {}},
  };
  expect_decoding<Network_address>(cases);
  for (std::size_t size = 0; size < minimal.size(); ++size) {
    EXPECT_EQ(decode_failure<Network_address>(slice(minimal, 0, size)), read_beyond_end)
        << size << " bytes";
  }
}

// The counter has no length field. The first two bytes are read big-endian, so 01 02 logs as 258
// (1 × 256 + 2) and 00 2A as 42, and anything after them is left out of the record.
TEST(SomeipCounterRecord, IsTwoRawBigEndianBytesAndIgnoresTheRest) {
  std::vector<Decode_case> cases = {
      {"01 02", {0x01, 0x02}, nullptr, {0x01, 0x02}},
      {"00 2A 99: the third byte is ignored", {0x00, 0x2A, 0x99}, nullptr, {0x00, 0x2A}},
      {"one byte", {0x07}, read_beyond_end, {}},
      {"empty", {}, read_beyond_end, {}},
  };
  expect_decoding<Counter>(cases);
  EXPECT_EQ(json_of(decoded<Counter>({0x01, 0x02})), R"({"1_uint16":258})");
  EXPECT_EQ(json_of(decoded<Counter>({0x00, 0x2A, 0x99})), R"({"1_uint16":42})");
}

}  // namespace
