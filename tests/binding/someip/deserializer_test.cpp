/*
 * Exercises the SOME/IP deserialization layer from the bottom up: byte-order helpers, Read_buffer
 * bounds checks, length fields, integers, fixed arrays and vectors preceded by a length field, and
 * finally whole generated result structs decoded member by member. Errors are checked by exception
 * type and exact message. Most cases also check the read offset after success or failure, to show
 * how far the cursor moved. As the expectations show, service_serialization_properties reads
 * integers big-endian with four-byte length fields.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/someip/members.hpp"
#include "binding/someip/someip.hpp"
#include "tests/support/decoded_output.hpp"
#include "tests/support/expect_throw.hpp"
#include "tests/support/payloads.hpp"

namespace {

using namespace drim::com::someip::serialization;
using diag::test::concat;
using diag::test::expect_throw_with;
using drim::com::Read_buffer;
using Bytes = std::vector<std::uint8_t>;

// Under this property set, length fields and integers read little-endian, as the LengthFieldRead
// and IntegerRead expectations show; it is only ever used as a whole.
constexpr Serialization_properties little_endian_properties{0, 1234, 1, 4, 4, 4};
// The exact exception texts the library is expected to produce, which expect_throw_with compares
// against.
const std::string read_beyond = "Read beyond the end of the data buffer";
const std::string smaller_than_expected =
    "Violation of [PRS_SOMEIP_00900]: Record length provided by sender is smaller than expected. "
    "This is possibly due to a mismatch between the data models of sender and receiver.";
const std::string invalid_end = "Deserialization calculated invalid end position.";
const std::string invalid_size = "Invalid value for length field size.";

// ---- byte order ----------------------------------------------------------

TEST(ByteOrder, EqualOrdersKeepMemoryOrderAndDifferentOrdersReverseIt) {
  using namespace drim::com::byte_order;
  // The value is copied as the host lays it out in memory, and the wire bytes are compared with
  // that layout or its reverse, so the test holds on either host byte order.
  const std::uint32_t value = 0x01020304;
  Bytes memory(sizeof value);
  std::memcpy(memory.data(), &value, sizeof value);
  const Bytes reversed(memory.rbegin(), memory.rend());
  const auto other = host_byte_order == Byte_order::little_endian ? Byte_order::big_endian
                                                                  : Byte_order::little_endian;
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "same order" : "other order");
    const Byte_order wire = same ? host_byte_order : other;
    Bytes written;
    // write_to_container hands out one byte per callback. read_from_container pulls one byte per
    // call, and at() throws if it asks for more than four.
    write_to_container(
        value, [&](std::uint8_t byte) { written.push_back(byte); }, wire, host_byte_order);
    EXPECT_EQ(written, same ? memory : reversed);

    std::size_t next = 0;
    std::uint32_t read = 0;
    read_from_container(
        read, [&] { return written.at(next++); }, wire, host_byte_order);
    EXPECT_EQ(read, value);
  }
}

// ---- bounded read buffer -------------------------------------------------

TEST(ReadBuffer, NullDestinationIsRejectedBeforeTheCount) {
  const Bytes bytes{1, 2};
  Read_buffer<Bytes> buffer(bytes);
  // The null check comes before any bounds check: even counts of 0 or 5 against two bytes report
  // the null destination and leave the offset at 0.
  for (const std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
    SCOPED_TRACE(n);
    expect_throw_with<std::invalid_argument>([&] { buffer.read_bytes(n, nullptr); },
                                             "destination cannot be NULL");
  }
  expect_throw_with<std::invalid_argument>([&] { buffer.read_byte(nullptr); },
                                           "destination cannot be NULL");
  EXPECT_EQ(buffer.offset(), 0U);
}

TEST(ReadBuffer, ReadsAreBoundedByTheBytesLeft) {
  const Bytes bytes{1, 2, 3};
  Read_buffer<Bytes> buffer(bytes);
  std::array<std::uint8_t, 4> out{0xEE, 0xEE, 0xEE, 0xEE};

  // Reading four bytes out of three fails before anything is copied, so the offset and out[0] stay
  // unchanged.
  expect_throw_with<std::out_of_range>([&] { buffer.read_bytes(4, out.data()); }, read_beyond);
  EXPECT_EQ(buffer.offset(), 0U);
  EXPECT_EQ(out[0], 0xEE);

  buffer.read_bytes(2, out.data());
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(buffer.remaining(), 1U);

  // throw_if_out_of_range only checks and never moves the cursor: 1 fits the one byte left, 2 does
  // not, and the offset stays at 2.
  buffer.throw_if_out_of_range(1);
  expect_throw_with<std::out_of_range>([&] { buffer.throw_if_out_of_range(2); }, read_beyond);
  EXPECT_EQ(buffer.offset(), 2U);

  buffer.read_byte(&out[2]);
  EXPECT_EQ(out[2], 3);
  expect_throw_with<std::out_of_range>([&] { buffer.read_byte(&out[3]); }, read_beyond);
  // A zero-byte read at the end succeeds and writes nothing, so out[3] keeps its 0xEE marker.
  buffer.read_bytes(0, out.data());
  EXPECT_EQ(buffer.offset(), 3U);
  EXPECT_EQ(out[3], 0xEE);
}

TEST(ReadBuffer, EmptyContainerHasNothingToRead) {
  const Bytes bytes;
  Read_buffer<Bytes> buffer(bytes);
  std::uint8_t byte = 0;
  // Zero bytes may be read even from an empty buffer, but one byte may be neither read nor
  // skipped.
  buffer.read_bytes(0, &byte);
  expect_throw_with<std::out_of_range>([&] { buffer.read_byte(&byte); }, read_beyond);
  expect_throw_with<std::out_of_range>([&] { buffer.skip(1); }, read_beyond);
}

// ---- length fields -------------------------------------------------------

TEST(LengthFieldRead, ReadsEachSizeInWireOrder) {
  // The same four bytes are read as lengths of 1, 2 or 4 bytes. For example, size 2 gives 0x0102
  // big-endian and 0x0201 little-endian, and the cursor advances by exactly the size.
  const Bytes bytes{0x01, 0x02, 0x03, 0x04};
  struct Case {
    std::size_t size;
    std::uint32_t big;
    std::uint32_t little;
  };
  for (const Case& c :
       {Case{1, 0x01, 0x01}, Case{2, 0x0102, 0x0201}, Case{4, 0x01020304, 0x04030201}}) {
    SCOPED_TRACE(c.size);
    Deserializer big(bytes);  // passed where a Read_buffer is expected
    EXPECT_EQ(deserialize_length_field_dispatch(c.size, big, service_serialization_properties),
              c.big);
    EXPECT_EQ(big.offset(), c.size);
    Read_buffer<Bytes> little(bytes);
    EXPECT_EQ(deserialize_length_field_dispatch(c.size, little, little_endian_properties),
              c.little);
  }
}

TEST(LengthFieldRead, SizesOtherThanOneTwoFourAreInvalid) {
  const Bytes bytes(8, 0);
  // Sizes 0, 3 and 8 are rejected before any read, so the offset stays 0 even with eight bytes
  // available.
  for (const std::size_t size : {std::size_t{0}, std::size_t{3}, std::size_t{8}}) {
    SCOPED_TRACE(size);
    Read_buffer<Bytes> buffer(bytes);
    expect_throw_with<std::invalid_argument>(
        [&] { deserialize_length_field_dispatch(size, buffer, service_serialization_properties); },
        invalid_size);
    EXPECT_EQ(buffer.offset(), 0U);
  }
}

// ---- integers ------------------------------------------------------------

TEST(IntegerRead, RawBigEndianWithEveryByteChecked) {
  // The seven bytes are read in turn into 8, 16 and 32 bit integers: 0xA5, then 0x12 0x34, then
  // 0x01 to 0x04.
  const Bytes bytes{0xA5, 0x12, 0x34, 0x01, 0x02, 0x03, 0x04};
  Deserializer deserializer(bytes);
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  deserializer.deserialize(u8, service_serialization_properties);
  deserializer.deserialize(u16, service_serialization_properties);
  deserializer.deserialize(u32, service_serialization_properties);
  EXPECT_EQ(u8, 0xA5);
  EXPECT_EQ(u16, 0x1234);
  EXPECT_EQ(u32, 0x01020304U);

  Deserializer little(bytes);
  // Skipping one byte puts 0x12 0x34 next, which reads little-endian as 0x3412.
  little.skip(1);
  little.deserialize(u16, little_endian_properties);
  EXPECT_EQ(u16, 0x3412);
}

TEST(IntegerRead, MissingBytesAreReported) {
  const Bytes one{0x12};
  Deserializer short_u16(one);
  std::uint16_t u16 = 0;
  expect_throw_with<std::out_of_range>(
      [&] { short_u16.deserialize(u16, service_serialization_properties); }, read_beyond);

  // Zero to three bytes are all too few for a uint32, so every partial length fails the same way.
  for (std::size_t available = 0; available < 4; ++available) {
    SCOPED_TRACE(available);
    const Bytes bytes(available, 0xFF);
    Deserializer deserializer(bytes);
    std::uint32_t u32 = 0;
    expect_throw_with<std::out_of_range>(
        [&] { deserializer.deserialize(u32, service_serialization_properties); }, read_beyond);
  }
  const Bytes none;
  Deserializer empty(none);
  std::uint8_t u8 = 0;
  expect_throw_with<std::out_of_range>(
      [&] { empty.deserialize(u8, service_serialization_properties); }, read_beyond);
}

// ---- fixed arrays --------------------------------------------------------

const Bytes eight{1, 2, 3, 4, 5, 6, 7, 8};

TEST(FixedArrayRead, LengthFieldAgainstArraySize) {
  struct Case {
    const char* name;
    Bytes bytes;
    const std::string* error;  // null: read succeeds
    std::size_t offset_after;  // cursor after the read or the failure
  };
  // Each case is a four-byte big-endian length followed by the array bytes. A length below 8 fails
  // right after the length field, at offset 4. A larger length is accepted and its surplus
  // skipped, so length 10 ends at 14, but a surplus beyond the data fails at 12. A cut array
  // leaves the cursor at 4, while a cut length field leaves it after the bytes present.
  const Case cases[] = {
      {"length equals size", concat({{0, 0, 0, 8}, eight}), nullptr, 12},
      {"surplus is skipped", concat({{0, 0, 0, 10}, eight, {0xE1, 0xE2, 0x5A}}), nullptr, 14},
      {"length one short", concat({{0, 0, 0, 7}, eight}), &smaller_than_expected, 4},
      {"length zero", concat({{0, 0, 0, 0}, eight}), &smaller_than_expected, 4},
      {"surplus missing", concat({{0, 0, 0, 10}, eight, {0xE1}}), &read_beyond, 12},
      {"largest wire length", concat({{0xFF, 0xFF, 0xFF, 0xFF}, eight}), &read_beyond, 12},
      {"largest wire length, array cut", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3}, &read_beyond, 4},
      {"array cut", {0, 0, 0, 8, 1, 2, 3, 4, 5, 6, 7}, &read_beyond, 4},
      {"no length field", {}, &read_beyond, 0},
      {"one byte of length field", {0}, &read_beyond, 1},
      {"two bytes of length field", {0, 0}, &read_beyond, 2},
      {"three bytes of length field", {0, 0, 0}, &read_beyond, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deserializer deserializer(c.bytes);
    std::array<std::uint8_t, 8> array{};
    if (c.error == nullptr) {
      deserializer.deserialize(array, service_serialization_properties);
      EXPECT_EQ(Bytes(array.begin(), array.end()), eight);
    } else {
      expect_throw_with<std::out_of_range>(
          [&] { deserializer.deserialize(array, service_serialization_properties); }, *c.error);
    }
    EXPECT_EQ(deserializer.offset(), c.offset_after);
  }
}

TEST(FixedArrayRead, NextMemberStartsAfterTheSkippedSurplus) {
  // Length 11 means three surplus bytes after the eight elements, so the next uint8 must come from
  // 0x5A and not from the surplus.
  const Bytes bytes = concat({{0, 0, 0, 11}, eight, {0xE1, 0xE2, 0xE3}, {0x5A}});
  Deserializer deserializer(bytes);
  std::array<std::uint8_t, 8> array{};
  std::uint8_t next = 0;
  deserializer.deserialize(array, service_serialization_properties);
  deserializer.deserialize(next, service_serialization_properties);
  EXPECT_EQ(next, 0x5A);
}

// ---- vectors -------------------------------------------------------------

TEST(VectorRead, LengthFieldAgainstBytesLeft) {
  struct Case {
    const char* name;
    Bytes bytes;
    Bytes appended;
    const std::string* error;
    std::size_t offset_after;
  };
  // Vector lengths are checked against the bytes that remain: a length larger than what is left
  // fails with invalid_end right after the length field, and nothing is appended.
  const Case cases[] = {
      {"empty vector", {0, 0, 0, 0, 0x5A}, {}, nullptr, 4},
      {"exact length", {0, 0, 0, 3, 0xA, 0xB, 0xC}, {0xA, 0xB, 0xC}, nullptr, 7},
      {"leaves following bytes", {0, 0, 0, 1, 0xA, 0xB}, {0xA}, nullptr, 5},
      {"one byte too long", {0, 0, 0, 4, 0xA, 0xB, 0xC}, {}, &invalid_end, 4},
      {"largest wire length", {0xFF, 0xFF, 0xFF, 0xFF, 0xA}, {}, &invalid_end, 4},
      {"cut length field", {0, 0, 0}, {}, &read_beyond, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Deserializer deserializer(c.bytes);
    Bytes out{0xEE};  // appended to, never cleared
    // expected starts with the 0xEE already in out, followed by whatever the case appends.
    const Bytes expected = concat({{0xEE}, c.appended});
    if (c.error == nullptr) {
      deserializer.deserialize(out, service_serialization_properties);
    } else {
      expect_throw_with<std::out_of_range>(
          [&] { deserializer.deserialize(out, service_serialization_properties); }, *c.error);
    }
    EXPECT_EQ(out, expected);
    EXPECT_EQ(deserializer.offset(), c.offset_after);
  }
}

// A wire length is an ordinary count: no value of it means "up to the end".
TEST(VectorRead, TheLargestLengthIsAnOrdinaryCountNotReadToTheEnd) {
  // deserialize_dispatch takes the count directly, so the largest size_t can be passed. At offset
  // 0 it fails as an ordinary too-long count. After one skip, adding it to offset 1 overflows
  // size_t and is reported as overflow_error, and the buffer stays usable afterwards.
  const Bytes bytes{1, 2, 3};
  constexpr auto largest = std::numeric_limits<std::size_t>::max();
  {
    Read_buffer<Bytes> buffer(bytes);
    Bytes out;
    expect_throw_with<std::out_of_range>(
        [&] { deserialize_dispatch(buffer, out, service_serialization_properties, largest); },
        invalid_end);
    EXPECT_TRUE(out.empty());
  }
  {
    Read_buffer<Bytes> buffer(bytes);
    buffer.skip(1);
    Bytes out;
    expect_throw_with<std::overflow_error>(
        [&] { deserialize_dispatch(buffer, out, service_serialization_properties, largest); },
        "Deserialization detected std::size_t overflow.");
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(buffer.offset(), 1U);

    deserialize_dispatch(buffer, out, service_serialization_properties, 2);
    EXPECT_EQ(out, (Bytes{2, 3}));
    // A count of zero appends nothing and leaves out as it was.
    deserialize_dispatch(buffer, out, service_serialization_properties, 0);
    EXPECT_EQ(out, (Bytes{2, 3}));
  }
}

// ---- generated results ---------------------------------------------------

struct Mixed_output {
  std::uint8_t member_1;
  std::uint16_t member_2;
  std::uint32_t member_3;
  std::array<std::uint8_t, 3> member_4;
  Bytes member_5;
  // DIAG_MEMBERS lists the members for the library's member-wise encoding and decoding, in the
  // order they appear on the wire.
  DIAG_MEMBERS(member_1, member_2, member_3, member_4, member_5)
};

// The payload is 21 bytes: 1 + 2 + 4 for the integers, then 8 for member_4 (a length of 4 for a
// three-byte array plus one surplus byte), then 6 for member_5 (a length of 2 and two bytes).
const Bytes mixed_payload{0x7F,                    // member_1
                          0x12, 0x34,              // member_2
                          0xDE, 0xAD, 0xBE, 0xEF,  // member_3
                          0,    0,    0,    4,    0xA1, 0xA2,
                          0xA3, 0xFF,                           // member_4 and one surplus byte
                          0,    0,    0,    2,    0xB1, 0xB2};  // member_5

void expect_mixed(const Mixed_output& output) {
  EXPECT_EQ(output.member_1, 0x7F);
  EXPECT_EQ(output.member_2, 0x1234);
  EXPECT_EQ(output.member_3, 0xDEADBEEFU);
  EXPECT_EQ(output.member_4, (std::array<std::uint8_t, 3>{0xA1, 0xA2, 0xA3}));
  EXPECT_EQ(output.member_5, (Bytes{0xB1, 0xB2}));
}

TEST(DecodeResult, ReadsMembersInDeclarationOrderAndIgnoresTrailingBytes) {
  // Bytes after the last member are left unread and cause no error.
  expect_mixed(diag::test::decoded_output<Mixed_output>(mixed_payload));
  expect_mixed(
      diag::test::decoded_output<Mixed_output>(concat({mixed_payload, {0x01, 0x02, 0x03}})));
}

TEST(DecodeResult, AnyShortfallThrows) {
  // Every proper prefix, from 0 to 20 bytes, must fail.
  for (std::size_t cut = 0; cut < mixed_payload.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes truncated(mixed_payload.begin(),
                          mixed_payload.begin() + static_cast<std::ptrdiff_t>(cut));
    // Cut inside member_5's bytes the vector rule reports the end position.
    const bool inside_vector_bytes = cut >= 19;
    expect_throw_with<std::out_of_range>(
        [&] { diag::test::decoded_output<Mixed_output>(truncated); },
        inside_vector_bytes ? invalid_end : read_beyond);
  }
}

TEST(DecodeResult, ReadsWhatTheEncoderWrote) {
  // 300 elements need more than one byte to count, so the encoder's and decoder's length fields
  // must agree beyond the low byte.
  const Mixed_output original{0x01, 0xFEDC, 0x89ABCDEF, {9, 8, 7}, Bytes(300, 0x42)};
  Bytes payload;
  Serializer serializer(payload);
  // serialize_members writes the members in the order the decoder reads them, so the round trip
  // must reproduce every member.
  serialize_members(serializer, original);
  const auto decoded = diag::test::decoded_output<Mixed_output>(payload);
  EXPECT_EQ(decoded.member_1, original.member_1);
  EXPECT_EQ(decoded.member_2, original.member_2);
  EXPECT_EQ(decoded.member_3, original.member_3);
  EXPECT_EQ(decoded.member_4, original.member_4);
  EXPECT_EQ(decoded.member_5, original.member_5);
}

}  // namespace
