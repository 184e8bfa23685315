/*
 * Checks the bytes the SOME/IP serializer writes for length fields, the meta-information map,
 * integers, arrays, vectors, records and tuples. Each case compares a whole output buffer with
 * hand-built bytes. Most cases use service_serialization_properties, which the expected bytes show
 * to be big-endian. Little-endian cases use a local property set. The throwing cases also check
 * that a rejected value leaves the buffer untouched.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "binding/someip/members.hpp"
#include "binding/someip/someip.hpp"
#include "tests/support/expect_throw.hpp"

namespace {

using namespace drim::com::someip::serialization;
using diag::test::expect_throw_with;
using Bytes = std::vector<std::uint8_t>;
using Meta = std::map<std::string, std::string>;

// A property set that, as the tests below show, writes integers and length fields least
// significant byte first.
constexpr Serialization_properties little_endian_properties{0, 1234, 1, 4, 4, 4};

// Serializes every argument, in order, into a fresh buffer with the service properties and returns
// the bytes.
template <typename... Args>
Bytes serialized(const Args&... args) {
  Bytes out;
  Serializer serializer(out);
  serialize_all(serializer, service_serialization_properties, args...);
  return out;
}

// ---- length fields -------------------------------------------------------

TEST(LengthFieldWrite, WritesEachSizeInWireOrder) {
  struct Case {
    std::size_t size;
    std::size_t value;
    Bytes big;
    Bytes little;
  };
  // A size of 0 writes no bytes whatever the value. The maximum value for each size is included,
  // so the limit itself is accepted.
  const Case cases[] = {
      {0, 5, {}, {}},
      {1, 0xAB, {0xAB}, {0xAB}},
      {1, 255, {0xFF}, {0xFF}},
      {2, 0x1234, {0x12, 0x34}, {0x34, 0x12}},
      {2, 65535, {0xFF, 0xFF}, {0xFF, 0xFF}},
      {4, 0x01020304, {0x01, 0x02, 0x03, 0x04}, {0x04, 0x03, 0x02, 0x01}},
      {4, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0xFF, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size) + " value " + std::to_string(c.value));
    // The 0xEE byte placed in front shows that the length field is appended rather than
    // overwriting the buffer.
    Bytes big{0xEE};
    serialize_length_field_dispatch(c.size, c.value, big, service_serialization_properties);
    Bytes expected_big{0xEE};
    expected_big.insert(expected_big.end(), c.big.begin(), c.big.end());
    EXPECT_EQ(big, expected_big);

    Bytes little;
    serialize_length_field_dispatch(c.size, c.value, little, little_endian_properties);
    EXPECT_EQ(little, c.little);
  }
}

// Each overflow value is one above its field's maximum, for example 256 for one byte. Sizes 3 and
// 8 are not among the accepted sizes 0, 1, 2 and 4. Both checks run before anything is written, so
// the buffer stays empty.
TEST(LengthFieldWrite, RejectsValuesThatDoNotFitAndUnknownSizes) {
  const std::pair<std::size_t, std::size_t> too_large[] = {
      {1, 256}, {2, 65536}, {4, std::size_t{0x100000000}}};
  for (const auto& limit : too_large) {
    const std::size_t size = limit.first;
    const std::size_t value = limit.second;
    SCOPED_TRACE(size);
    Bytes out;
    expect_throw_with<std::overflow_error>(
        [&] {
          serialize_length_field_dispatch(size, value, out, service_serialization_properties);
        },
        "Calculated record length does not fit into configured length field");
    EXPECT_TRUE(out.empty());
  }
  for (const std::size_t size : {std::size_t{3}, std::size_t{8}}) {
    SCOPED_TRACE(size);
    Bytes out;
    expect_throw_with<std::invalid_argument>(
        [&] { serialize_length_field_dispatch(size, 1, out, service_serialization_properties); },
        "Invalid value for length field size.");
    EXPECT_TRUE(out.empty());
  }
}

// ---- meta-information map ------------------------------------------------

TEST(MetaMapWrite, EncodesEntriesBehindTheirTotalLength) {
  struct Case {
    const char* name;
    Meta map;
    Bytes expected;
  };
  // The four-byte total counts every byte after it. For "two-byte key", 0x0B = 11 = 4 (key length)
  // + 2 (key) + 4 (value length) + 1 (value). For "two entries", 0x13 = 19 = (4+1+4+0) +
  // (4+1+4+1).
  const Case cases[] = {
      {"empty map", {}, {0, 0, 0, 0}},
      {"two-byte key", {{"ab", "c"}}, {0, 0, 0, 0x0B, 0, 0, 0, 2, 0x61, 0x62, 0, 0, 0, 1, 0x63}},
      {"two-byte value", {{"a", "bc"}}, {0, 0, 0, 0x0B, 0, 0, 0, 1, 0x61, 0, 0, 0, 2, 0x62, 0x63}},
      {"empty key and value", {{"", ""}}, {0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"two entries", {{"k", ""}, {"l", "v"}}, {0, 0, 0, 0x13, 0, 0,   0, 1, 'k', 0, 0,  0,
                                                0, 0, 0, 0,    1, 'l', 0, 0, 0,   1, 'v'}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(serialized(c.map), c.expected);
  }
}

// std::map orders keys with std::string comparison, so "\x80" comes after "b". Each entry takes
// 4+1+4+1 = 10 bytes, giving a total of 0x1E = 30.
TEST(MetaMapWrite, KeysInAscendingByteOrderWhateverTheInsertionOrder) {
  Meta map;
  map.emplace("\x80", "3");  // above every ASCII byte when compared unsigned
  map.emplace("b", "2");
  map.emplace("a", "1");
  EXPECT_EQ(serialized(map), (Bytes{0, 0, 0, 0x1E,                         //
                                    0, 0, 0, 1,    'a',  0, 0, 0, 1, '1',  //
                                    0, 0, 0, 1,    'b',  0, 0, 0, 1, '2',  //
                                    0, 0, 0, 1,    0x80, 0, 0, 0, 1, '3'}));
}

TEST(MetaMapWrite, StringsWithoutLengthFieldAreRejected) {
  // Under these properties, writing a string throws, as the expected message shows.
  constexpr Serialization_properties no_string_length{0, 4321, 1, 4, 0, 4};
  Bytes out;
  Serializer serializer(out);
  expect_throw_with<std::invalid_argument>(
      [&] {
        serializer.serialize(Meta{{"a", "b"}}, no_string_length);
      },
      "Dynamic strings must have a length field. Violation of PRS_SOMEIP_00089!");

  Bytes empty;
  Serializer empty_serializer(empty);
  // An empty map writes only its zero total and never reaches the string check, so it does not
  // throw.
  empty_serializer.serialize(Meta{}, no_string_length);  // no string to write
  EXPECT_EQ(empty, (Bytes{0, 0, 0, 0}));
}

// ---- arguments -----------------------------------------------------------

TEST(ArgumentWrite, IntegersAreRawInWireOrder) {
  EXPECT_EQ(serialized(std::uint8_t{0xA5}), (Bytes{0xA5}));
  EXPECT_EQ(serialized(std::uint16_t{0x1234}), (Bytes{0x12, 0x34}));
  EXPECT_EQ(serialized(std::uint32_t{0x01020304}), (Bytes{0x01, 0x02, 0x03, 0x04}));

  Bytes little;
  Serializer serializer(little);
  serialize_all(serializer, little_endian_properties, std::uint16_t{0x1234},
                std::uint32_t{0x01020304});
  EXPECT_EQ(little, (Bytes{0x34, 0x12, 0x04, 0x03, 0x02, 0x01}));
}

// The empty map writes only its four zero bytes. The fixed-size array still gets a four-byte
// length, here 3, before its elements.
TEST(ArgumentWrite, StartPayloadIsMetaMapThenArrayBehindItsLength) {
  EXPECT_EQ(serialized(Meta{}, std::array<std::uint8_t, 3>{1, 2, 3}),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3}));
}

// A vector's length is its byte count, so an empty vector writes just four zero bytes.
TEST(ArgumentWrite, VectorsCarryTheirByteCount) {
  EXPECT_EQ(serialized(Bytes{}), (Bytes{0, 0, 0, 0}));
  EXPECT_EQ(serialized(Meta{}, Bytes{9, 8, 7, 6, 5}),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 5, 9, 8, 7, 6, 5}));
}

TEST(ArgumentWrite, VectorWithoutLengthFieldIsRejected) {
  // Under these properties, writing a vector throws. The check runs before any byte is written.
  constexpr Serialization_properties no_array_length{0, 4321, 1, 0, 4, 4};
  Bytes out;
  Serializer serializer(out);
  expect_throw_with<std::invalid_argument>(
      [&] { serializer.serialize(Bytes{1}, no_array_length); },
      "Vectors must have a length field that deserializer can also deserialize it. "
      "Violation of PRS_SOMEIP_00376 & PRS_SOMEIP_00107!");
  EXPECT_TRUE(out.empty());
}

// The serializer appends to the vector it was given, and output() returns that same vector. Bytes
// pushed directly therefore land between the serialized values.
TEST(ArgumentWrite, AppendsBehindExistingBytes) {
  Bytes out{0xEE};
  Serializer serializer(out);
  serializer.serialize(std::uint8_t{1}, service_serialization_properties);
  serializer.output().push_back(0xDD);
  serializer.serialize(Meta{}, service_serialization_properties);
  EXPECT_EQ(out, (Bytes{0xEE, 0x01, 0xDD, 0, 0, 0, 0}));
}

struct Start_arguments {
  std::uint8_t member_1;
  std::uint16_t member_2;
  std::array<std::uint8_t, 2> member_3;
  Bytes member_4;
  DIAG_MEMBERS(member_1, member_2, member_3, member_4)
};

// Expected bytes: 0x11, then 0x2233 big-endian, then the array length 2 with 0xA1 0xA2, then the
// vector length 1 with 0xB1. The record and the tuple must produce the same bytes.
TEST(ArgumentWrite, RecordAndTupleMembersAreWrittenInDeclarationOrder) {
  const Bytes expected{0x11, 0x22, 0x33, 0, 0, 0, 2, 0xA1, 0xA2, 0, 0, 0, 1, 0xB1};

  Bytes from_record;
  Serializer record_serializer(from_record);
  serialize_members(record_serializer, Start_arguments{0x11, 0x2233, {0xA1, 0xA2}, {0xB1}});
  EXPECT_EQ(from_record, expected);

  Bytes from_tuple;
  Serializer tuple_serializer(from_tuple);
  serialize_members(tuple_serializer,
                    std::make_tuple(std::uint8_t{0x11}, std::uint16_t{0x2233},
                                    std::array<std::uint8_t, 2>{0xA1, 0xA2}, Bytes{0xB1}));
  EXPECT_EQ(from_tuple, expected);
}

}  // namespace
