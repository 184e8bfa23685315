#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "services/d_01af/d_01af.hpp"
#include "services/d_0401/d_0401.hpp"
#include "services/d_0448/d_0448.hpp"
#include "services/r_0203/r_0203.hpp"
#include "services/r_c008/r_c008.hpp"
#include "services/r_c009/r_c009.hpp"
#include "tests/services/allocation_tracking.hpp"
#include "tests/services/result_codec.hpp"
#include "tests/support/replaced_allocation.hpp"

// Results that end in a byte vector behind its length field, after fixed
// members of their own: the Read results of 0x0401, 0x0448 and 0x01AF and the
// Start results of 0x0203, 0xC008 and 0xC009 (0xC008's is the record of 0x0448,
// the same type). The vector takes exactly the bytes its length counts, and a
// length past the payload is refused before anything is allocated for it.

// Every allocation of the service test program, seen by allocation_tracking.hpp.
void* diag::test::allocate(std::size_t size) {
  allocation_tracking::note(size);
  return allocate_from_heap(size);
}

namespace {

using namespace result_codec;
namespace diag_services = zel::services::diag;

// What comes before the vector: its members on the wire, the bytes they give
// the record and their logged keys.
struct Head {
  Bytes wire;
  Bytes record;
  std::string json;  // the logged object up to the vector's entry
  int vector_position;
};

template <typename Output>
Head head_of();
template <>
Head head_of<diag_services::d_0401::DataIdentifier_NumberOfECUResets::Read::Output>() {
  return {{0x00, 0x00, 0x00, 0x01, 0x07}, {0x07}, R"("1_array":[7],)", 2};
}
template <>
Head head_of<diag_services::d_0448::DataIdentifier_ProgrammingPreconditions::Read::Output>() {
  return {{0x07}, {0x07}, R"("1_uint8":7,)", 2};
}
template <>
Head head_of<
    diag_services::d_01af::DataIdentifier_SoftwareCompositionListIdentification::Read::Output>() {
  return {{0x00, 0x00, 0x00, 0x01, 0x07, 0x00, 0x00, 0x00, 0x02, 0x01, 0x02},
          {0x07, 0x01, 0x02},
          R"("1_array":[7],"2_array":[1,2],)",
          3};
}
template <>
Head head_of<diag_services::r_0203::RoutineService_CheckProgrammingPreconditions::Start::Output>() {
  return {{}, {}, "", 1};
}
template <>
Head head_of<diag_services::r_c009::
                 RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis::Start::Output>() {
  return {{0x05, 0x01, 0x2C}, {0x05, 0x01, 0x2C}, R"("1_uint8":5,"2_uint16":300,)", 3};
}

static_assert(
    std::is_same_v<diag_services::r_c008::RoutineService_RequestDataOfProtectionOfVehicleDiagnosis::
                       Start::Output,
                   diag_services::d_0448::DataIdentifier_ProgrammingPreconditions::Read::Output>,
    "0xC008's Start result is the record of 0x0448");

template <typename Output>
class ByteVectorTail : public ::testing::Test {
 protected:
  const Head head = head_of<Output>();

  // The head, the vector's length field and the bytes that follow it.
  Bytes payload(std::uint32_t length, const Bytes& bytes) const {
    Bytes all = head.wire;
    append(all, length_field(length));
    append(all, bytes);
    return all;
  }
};

using Outputs = ::testing::Types<
    diag_services::d_0401::DataIdentifier_NumberOfECUResets::Read::Output,
    diag_services::d_0448::DataIdentifier_ProgrammingPreconditions::Read::Output,
    diag_services::d_01af::DataIdentifier_SoftwareCompositionListIdentification::Read::Output,
    diag_services::r_0203::RoutineService_CheckProgrammingPreconditions::Start::Output,
    diag_services::r_c009::RoutineService_RequestLoggingDataOfProtectionOfVehicleDiagnosis::Start::
        Output>;
struct Output_names {
  template <typename Output>
  static std::string GetName(int index) {
    static const char* const names[] = {"EcuResets", "ProgrammingPreconditions",
                                        "CompositionListId", "PreconditionsCheckStart",
                                        "ProtectionLoggingDataStart"};
    return names[index];
  }
};
TYPED_TEST_SUITE(ByteVectorTail, Outputs, Output_names);

TYPED_TEST(ByteVectorTail, VectorTakesExactlyTheBytesItsLengthCountsAfterTheFixedMembers) {
  struct Case {
    const char* what;
    Bytes payload;
    Bytes vector;
  };
  const Bytes abc{0xAA, 0xBB, 0xCC};
  const Bytes hundreds(300, 0x5A);
  const std::vector<Case> cases = {
      {"empty vector", this->payload(0, {}), {}},
      {"empty vector, bytes after it", this->payload(0, abc), {}},
      {"exact", this->payload(3, abc), abc},
      {"one byte, two more after it", this->payload(1, abc), {0xAA}},
      {"300 bytes, all present", this->payload(300, hundreds), hundreds},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(decode_failure<TypeParam>(c.payload), "");
    const auto output = decoded<TypeParam>(c.payload);
    Bytes expected = this->head.record;
    append(expected, c.vector);
    EXPECT_EQ(record_of(output), expected);
  }

  const std::string vector_key = "\"" + std::to_string(this->head.vector_position) + "_vector\":";
  EXPECT_EQ(json_of(decoded<TypeParam>(this->payload(3, abc))),
            "{" + this->head.json + vector_key + "[170,187,204]}");
  EXPECT_EQ(json_of(decoded<TypeParam>(this->payload(0, {}))),
            "{" + this->head.json + vector_key + "[]}");
}

TYPED_TEST(ByteVectorTail, RefusesALengthPastThePayloadWithoutAllocatingForIt) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  const Bytes abc{0xAA, 0xBB, 0xCC};
  const std::vector<Case> cases = {
      {"one byte short", this->payload(4, abc), invalid_end},
      {"length 1 with nothing after it", this->payload(1, {}), invalid_end},
      {"largest length field", this->payload(0xFFFFFFFF, abc), invalid_end},
      {"0x80000000 with nothing after it", this->payload(0x80000000, {}), invalid_end},
  };
  std::string text;
  const auto largest_allocation = [&text](const Bytes& payload) {
    return allocation_tracking::largest_allocation_in(
        [&] { text = decode_failure<TypeParam>(payload); });
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Copies of the payload and of the failure's text are all decoding needs.
    EXPECT_LE(largest_allocation(c.payload), 1024U);
    EXPECT_EQ(text, c.text);
  }

  // The tracking sees what decoding allocates: 4000 bytes that are there.
  EXPECT_GE(largest_allocation(this->payload(4000, Bytes(4000, 0x01))), 4000U);
  EXPECT_EQ(text, "");
}

TYPED_TEST(ByteVectorTail, RefusesAPayloadEndingBeforeTheVectorsLengthField) {
  const Bytes whole = this->payload(0, {});
  for (std::size_t size = 0; size < whole.size(); ++size) {
    EXPECT_EQ(
        decode_failure<TypeParam>(Bytes(whole.begin(), whole.begin() + static_cast<long>(size))),
        read_beyond_end)
        << size << " bytes";
  }
}

// ---- The fixed members before the vector: arrays behind their own length ------

using Ecu_resets = diag_services::d_0401::DataIdentifier_NumberOfECUResets::Read::Output;
using Composition_id =
    diag_services::d_01af::DataIdentifier_SoftwareCompositionListIdentification::Read::Output;

TEST(EcuResetsResult, ArrayFieldIsSkippedToItsLengthBeforeTheVector) {
  const auto output = decoded<Ecu_resets>(bytes_of("00000003 070809 00000001 cc"));
  EXPECT_EQ(record_of(output), bytes_of("07 cc"));
  EXPECT_EQ(json_of(output), R"({"1_array":[7],"2_vector":[204]})");

  EXPECT_EQ(decode_failure<Ecu_resets>(bytes_of("00000000 07 00000000")), record_too_short);
  EXPECT_EQ(decode_failure<Ecu_resets>(bytes_of("00000004 0708")), read_beyond_end);
  EXPECT_EQ(decode_failure<Ecu_resets>(bytes_of("00000001")), read_beyond_end);
}

TEST(CompositionListIdentificationResult, EachArrayIsSkippedToItsLengthOrRefusedBelowItsSize) {
  struct Case {
    const char* payload;
    const char* record;  // nullptr: refused with `text`
    const char* text;
  };
  const std::vector<Case> cases = {
      {"00000003 070809 00000002 0102 00000000", "07 0102", nullptr},
      {"00000001 07 00000005 0102030405 00000001 ee", "07 0102 ee", nullptr},
      {"00000000 07 00000002 0102 00000000", nullptr, record_too_short},
      {"00000001 07 00000001 01 00000000", nullptr, record_too_short},
      {"00000004 0708", nullptr, read_beyond_end},
      {"00000001 07 00000002 0102", nullptr, read_beyond_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payload);
    if (c.record != nullptr) {
      ASSERT_EQ(decode_failure<Composition_id>(bytes_of(c.payload)), "");
      EXPECT_EQ(record_of(decoded<Composition_id>(bytes_of(c.payload))), bytes_of(c.record));
    } else {
      EXPECT_EQ(decode_failure<Composition_id>(bytes_of(c.payload)), c.text);
    }
  }
}

}  // namespace
