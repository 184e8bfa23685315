/*
 * Runs one set of decoding cases over two result types whose record is a single byte vector behind
 * a four-byte length field. The result_codec helpers decode the payload, read out the record and
 * render the logged JSON. One test checks that a well-formed payload yields exactly the counted
 * bytes and drops any bytes left over. The other checks which failure text comes back when the
 * length runs past the payload, or when the length field itself is cut short.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "services/d_f19e/d_f19e.hpp"
#include "services/d_f1af/d_f1af.hpp"
#include "tests/services/result_codec.hpp"

// Results made of one byte vector behind its length field (0xF19E, 0xF1AF):
// the length alone decides how many bytes the record gets.
namespace {

using namespace result_codec;

// The fixture is empty, because the type parameter alone decides which result type decode_failure,
// decoded and record_of work on.
template <typename Output>
class ByteVectorResult : public ::testing::Test {};

using Outputs = ::testing::Types<
    zel::services::diag::d_f19e::DataIdentifier_ASAMODXFileIdentifier::Read::Output,
    zel::services::diag::d_f1af::DataIdentifier_AUTOSARStandardApplicationSoftwareIdentification::
        Read::Output>;
// Maps the position in Outputs to the suffix gtest shows in test names. Any index other than 0
// gets the second name, so a third type added to Outputs would share it.
struct Output_names {
  template <typename Output>
  static std::string GetName(int index) {
    return index == 0 ? "AsamOdxFileIdentifier" : "AutosarSoftwareIdentification";
  }
};
TYPED_TEST_SUITE(ByteVectorResult, Outputs, Output_names);

TYPED_TEST(ByteVectorResult, TakesExactlyTheBytesItsLengthFieldCounts) {
  struct Case {
    const char* what;
    Bytes payload;
    Bytes record;
    std::string json;
  };
  const Bytes abc{0x41, 0x42, 0x43};
  const Bytes many(256, 0x5A);
  const std::vector<Case> cases = {
      {"empty", with_length(0, {}), {}, R"({"1_vector":[]})"},
      {"length 0 before bytes", with_length(0, abc), {}, R"({"1_vector":[]})"},
      {"exact", with_length(3, abc), abc, R"({"1_vector":[65,66,67]})"},
      {"length one below the bytes present",
       with_length(2, abc),
       {0x41, 0x42},
       R"({"1_vector":[65,66]})"},
      {"00 00 01 00 announces 256 bytes", with_length(256, many), many, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // ASSERT ends the whole test body, not just this iteration, so decoded() is only reached for
    // payloads that decode without a failure text.
    ASSERT_EQ(decode_failure<TypeParam>(c.payload), "");
    const auto output = decoded<TypeParam>(c.payload);
    EXPECT_EQ(record_of(output), c.record);
    // An empty json marks a case whose logged text is not compared; only the 256-byte case uses
    // this.
    if (!c.json.empty()) {
      EXPECT_EQ(json_of(output), c.json);
    }
  }
}

TYPED_TEST(ByteVectorResult, RejectsALengthPastThePayloadBeforeTakingAnyByte) {
  struct Case {
    const char* what;
    Bytes payload;
    const char* text;
  };
  const Bytes abc{0x41, 0x42, 0x43};
  // Lengths whose bytes are absent give invalid_end, even the largest four-byte value. A payload
  // shorter than the length field itself gives read_beyond_end.
  const std::vector<Case> cases = {
      {"length one above the bytes present", with_length(4, abc), invalid_end},
      {"largest length field", with_length(0xFFFFFFFF, abc), invalid_end},
      {"length 1 with nothing after it", with_length(1, {}), invalid_end},
      {"three bytes of a length field", Bytes{0x00, 0x00, 0x00}, read_beyond_end},
      {"one byte", Bytes{0x00}, read_beyond_end},
      {"empty payload", Bytes{}, read_beyond_end},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode_failure<TypeParam>(c.payload), c.text);
  }
}

}  // namespace
