/*
 * Checks, for twelve services at once, the application error each Read builds from an answer with
 * return code 2. row<Service> fills an Error_row with function pointers instantiated for that
 * service: its Read and Cancel factories, a catcher for its own UDSServiceFailed, constructors
 * from a code or a payload, and a serializer. The parameterized tests run every row through the
 * same checks: the code is the first payload byte, an empty payload throws std::out_of_range, and
 * other return codes and all Cancel answers give no error. They also check that what() and error()
 * do not vary with the code, and that serializing appends one byte that builds the error back. A
 * last test checks that no service's error class is caught by another service's handler.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <ostream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "binding/someip/someip.hpp"
#include "services/d_0801/d_0801.hpp"
#include "services/d_0802/d_0802.hpp"
#include "services/d_117b/d_117b.hpp"
#include "services/d_1183/d_1183.hpp"
#include "services/d_17f2/d_17f2.hpp"
#include "services/d_4942/d_4942.hpp"
#include "services/d_4943/d_4943.hpp"
#include "services/d_b03b/d_b03b.hpp"
#include "services/d_b103/d_b103.hpp"
#include "services/d_f197/d_f197.hpp"
#include "services/d_f1a2/d_f1a2.hpp"
#include "services/d_f1ab/d_f1ab.hpp"
#include "tests/support/expect_throw.hpp"

// The application error of a data identifier, built by its Read method from an
// answer with return code 2: one code byte, the first of the payload. Every
// service has a class of its own; the rows reach each one through functions
// instantiated for its service, and give its what() text as the service spells
// it (0x117B's class name keeps its misspelling).
namespace {

using Bytes = std::vector<std::uint8_t>;
using diag::test::expect_throw_with;
using Factory = std::exception_ptr (*)(std::uint8_t, const Bytes&);
namespace diag_services = zel::services::diag;

// What a handler for the row's own error class finds in an exception pointer.
struct Caught {
  bool own = false;  // false: not the row's UDSServiceFailed
  // -1 lies outside 0 to 255, so a Caught that was never filled cannot match any expected code.
  int code = -1;
  std::string what;
  // The value of error(); every row expects 2.
  int error = 0;
};

// Holds one service's checks as plain function pointers, so a single TestWithParam suite covers
// every service.
struct Error_row {
  const char* name;
  const char* text;
  // Both factories take a return code and a payload, and give nullptr when the answer carries no
  // application error.
  Factory read_error;
  Factory cancel_error;
  Caught (*catch_own)(const std::exception_ptr&);
  Caught (*from_code)(std::uint8_t);
  Caught (*from_payload)(const Bytes&);
  // written is taken by value: the caller's bytes are the prefix the code must land behind, and
  // the extended copy is returned.
  Bytes (*serialized)(std::uint8_t code, Bytes written);
};

// Lets gtest print a row as its name, such as 0xB103, in failure messages.
void PrintTo(const Error_row& row, std::ostream* out) { *out << row.name; }

template <typename Service>
Caught caught(const typename Service::UDSServiceFailed& error) {
  // member_1 holds the response code. to_byte turns it back into its byte, widened to int so it
  // compares with the int codes of the cases.
  return {true, static_cast<int>(drim::dm::types::to_byte(error.member_1)), error.what(),
          error.error()};
}

template <typename Service>
Error_row row(const char* name, const char* text) {
  using Failed = typename Service::UDSServiceFailed;
  // The lambdas capture nothing, so they convert to the function-pointer fields. Each
  // instantiation of row gets its own set, bound to its Failed and Service.
  return {
      name,
      text,
      &Service::Read::GetApplicationErrorExceptionPtr,
      &Service::Cancel::GetApplicationErrorExceptionPtr,
      [](const std::exception_ptr& error) {
        return diag::test::caught_as<Failed>(error, &caught<Service>);
      },
      [](std::uint8_t code) {
        // Built from the byte turned into a response code, so the test over all 256 codes can
        // check that the text stays the same.
        return caught<Service>(Failed(drim::dm::types::to_response_code(code)));
      },
      [](const Bytes& payload) { return caught<Service>(Failed(payload)); },
      [](std::uint8_t code, Bytes written) {
        // The serializer writes into written behind the bytes already in it; the test checks that
        // exactly one byte, the code, is added.
        drim::com::someip::serialization::Serializer serializer(written);
        Failed(drim::dm::types::to_response_code(code)).serialize(serializer);
        return written;
      },
  };
}

class OneCodeError : public ::testing::TestWithParam<Error_row> {};

TEST_P(OneCodeError, ReturnCodeTwoCarriesTheFirstPayloadByteAsTheCode) {
  const auto& service = GetParam();
  struct Case {
    Bytes payload;
    int code;
  };
  // Only the first byte decides the code. Trailing bytes such as 00 and 7F are ignored, and a code
  // of 0x00 is still carried.
  const Case cases[] = {
      {{0x22}, 0x22},
      {{0x31}, 0x31},
      {{0x00}, 0x00},
      {{0x31, 0x00, 0x7F}, 0x31},
      {{0x22, 0x11, 0x00}, 0x22},
      {{0x22, 0x31}, 0x22},
      {{0x31, 0x78, 0x00}, 0x31},
      {{0x31, 0x99}, 0x31},
      {{0x31, 0x10, 0x01}, 0x31},
      {{0x22, 0x00, 0x7F}, 0x22},
      {{0x31, 0xAA, 0xBB}, 0x31},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(::testing::PrintToString(test.payload));
    const std::exception_ptr error = service.read_error(2, test.payload);
    ASSERT_NE(error, nullptr);
    const Caught found = service.catch_own(error);
    ASSERT_TRUE(found.own) << "not the service's own error class";
    EXPECT_EQ(found.code, test.code);
    EXPECT_EQ(found.what, service.text);
    EXPECT_EQ(found.error, 2);
    // Rethrown to check that the same object is also caught through the common
    // Application_error_exception base, with the same what() and error(). Any other exception type
    // counts as a failure.
    try {
      std::rethrow_exception(error);
    } catch (const drim::com::cpp_binding::Application_error_exception& failed) {
      EXPECT_STREQ(failed.what(), service.text);
      EXPECT_EQ(failed.error(), 2);
    } catch (...) {
      ADD_FAILURE() << "not an application error";
    }
  }
}

TEST_P(OneCodeError, AnEmptyPayloadCannotBuildIt) {
  const auto& service = GetParam();
  // An empty answer with return code 2 throws instead of giving nullptr, and the payload
  // constructor throws the same text.
  expect_throw_with<std::out_of_range>([&] { service.read_error(2, {}); },
                                       "Read beyond the end of the data buffer");
  expect_throw_with<std::out_of_range>([&] { service.from_payload({}); },
                                       "Read beyond the end of the data buffer");
}

TEST_P(OneCodeError, OtherReturnCodesAndCancelAnswersCarryNone) {
  const auto& service = GetParam();
  const Bytes payloads[] = {{}, {0x22}, {0x31}, {0x31, 0x22, 0x24}};
  // All 256 return codes are tried with four payloads, one of them empty. Read gives nullptr for
  // each code but 2. Cancel gives nullptr for every code, 2 included, and does not throw on the
  // empty payload.
  for (int code = 0; code <= 0xFF; ++code) {
    for (const auto& payload : payloads) {
      SCOPED_TRACE("return code " + std::to_string(code) + ", " +
                   ::testing::PrintToString(payload));
      const auto return_code = static_cast<std::uint8_t>(code);
      if (code != 2) {
        EXPECT_EQ(service.read_error(return_code, payload), nullptr);
      }
      EXPECT_EQ(service.cancel_error(return_code, payload), nullptr);
    }
  }
}

TEST_P(OneCodeError, NamesItsServiceAndErrorNumberWhateverItsCode) {
  const auto& service = GetParam();
  for (int code = 0; code <= 0xFF; ++code) {
    SCOPED_TRACE(code);
    const auto byte = static_cast<std::uint8_t>(code);
    // Both ways of building the error give each byte back as the code. The what() text ends in ::2
    // whatever the code, so it names the error number, not the code.
    for (const Caught& built : {service.from_code(byte), service.from_payload({byte})}) {
      EXPECT_EQ(built.code, code);
      EXPECT_EQ(built.what, service.text);
      EXPECT_EQ(built.error, 2);
    }
  }
}

TEST_P(OneCodeError, SerializesItsCodeBehindTheBytesAlreadyWrittenAndIsBuiltBackFromIt) {
  const auto& service = GetParam();
  struct Case {
    std::uint8_t code;
    Bytes before;
  };
  // Prefixes of zero to three bytes check the appended code both at the start and behind existing
  // data. For example, 0x22 behind AA AB AC must give AA AB AC 22.
  const Case cases[] = {
      {0x22, {0xAA, 0xAB, 0xAC}},
      {0x78, {0x01, 0x02, 0x03}},
      {0x7F, {0x01, 0x02}},
      {0x22, {0xAA}},
      {0x22, {}},
      {0x00, {0xAA}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::to_string(test.code) + " behind " + ::testing::PrintToString(test.before));
    Bytes expected = test.before;
    expected.push_back(test.code);

    const Bytes written = service.serialized(test.code, test.before);

    ASSERT_EQ(written, expected);
    // The bytes after the prefix are fed to the payload constructor, which must give the code
    // back.
    const Bytes appended(written.begin() + static_cast<std::ptrdiff_t>(test.before.size()),
                         written.end());
    EXPECT_EQ(service.from_payload(appended).code, test.code);
  }
}

// The final lambda names each instantiated test after its row, so a failure reads as
// Services/OneCodeError.AnEmptyPayloadCannotBuildIt/0xF1A2.
INSTANTIATE_TEST_SUITE_P(
    Services, OneCodeError,
    ::testing::Values(
        row<diag_services::d_117b::
                DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding>(
            "0x117B",
            "DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding::"
            "UDSServiceFailed::2"),
        row<diag_services::d_f197::DataIdentifier_ZelSystemNameOrEngineType>(
            "0xF197", "DataIdentifier_ZelSystemNameOrEngineType::UDSServiceFailed::2"),
        row<diag_services::d_f1a2::DataIdentifier_ASAMODXFileVersion>(
            "0xF1A2", "DataIdentifier_ASAMODXFileVersion::UDSServiceFailed::2"),
        row<diag_services::d_f1ab::DataIdentifier_ZelLogicalSoftwareBlockVersion>(
            "0xF1AB", "DataIdentifier_ZelLogicalSoftwareBlockVersion::UDSServiceFailed::2"),
        row<diag_services::d_0801::
                DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime>(
            "0x0801",
            "DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime::"
            "UDSServiceFailed::2"),
        row<diag_services::d_0802::
                DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime>(
            "0x0802",
            "DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime::"
            "UDSServiceFailed::2"),
        row<diag_services::d_1183::DataIdentifier_ZAZSomeipDataBusServiceNotAvailable>(
            "0x1183", "DataIdentifier_ZAZSomeipDataBusServiceNotAvailable::UDSServiceFailed::2"),
        row<diag_services::d_b03b::DataIdentifier_NetworkAddress>(
            "0xB03B", "DataIdentifier_NetworkAddress::UDSServiceFailed::2"),
        row<diag_services::d_b103::DataIdentifier_SomeipCounterInvalidSomeipSubscriptions>(
            "0xB103",
            "DataIdentifier_SomeipCounterInvalidSomeipSubscriptions::UDSServiceFailed::2"),
        row<diag_services::d_4942::DataIdentifier_IntrusionDetectionSystemTimingKOBA1Anomalies>(
            "0x4942",
            "DataIdentifier_IntrusionDetectionSystemTimingKOBA1Anomalies::UDSServiceFailed::2"),
        row<diag_services::d_4943::DataIdentifier_IntrusionDetectionSystemNumberOfAlerts>(
            "0x4943", "DataIdentifier_IntrusionDetectionSystemNumberOfAlerts::UDSServiceFailed::2"),
        row<diag_services::d_17f2::DataIdentifier_EMMCBudgetExceedance>(
            "0x17F2", "DataIdentifier_EMMCBudgetExceedance::UDSServiceFailed::2")),
    [](const ::testing::TestParamInfo<Error_row>& param) { return std::string(param.param.name); });

// Whether a handler for Other's error catches an error of Thrown's class
// carrying the same code.
template <typename Thrown, typename Other>
bool caught_as_other() {
  // Throws Thrown's error built from the payload 31. If Other's handler catches it, the function
  // returns true. Otherwise the base handler catches it and checks that the text is Thrown's own.
  // Any other exception leaves this function.
  try {
    throw typename Thrown::UDSServiceFailed(Bytes{0x31});
  } catch (const typename Other::UDSServiceFailed&) {
    return true;
  } catch (const drim::com::cpp_binding::Application_error_exception& failed) {
    EXPECT_STREQ(failed.what(), Thrown::UDSServiceFailed::text);
    return false;
  }
}

TEST(ServiceErrorClass, IsATypeOfItsOwnThatNoOtherServicesHandlerCatches) {
  using Odx = diag_services::d_f1a2::DataIdentifier_ASAMODXFileVersion;
  using Block = diag_services::d_f1ab::DataIdentifier_ZelLogicalSoftwareBlockVersion;
  using Contract = diag_services::d_0801::
      DataIdentifier_PncCauseFailureCommunicationErrorRevocationContractLifetime;
  using Certificate = diag_services::d_0802::
      DataIdentifier_PncCauseFailureCommunicationErrorRevocationVehicleCertificateLifetime;
  // These assertions show the types differ at compile time. The calls below check that the
  // handlers do not cross at run time either, and caught_as_other<Block, Block> shows the helper
  // can return true at all.
  static_assert(!std::is_same_v<Odx::UDSServiceFailed, Block::UDSServiceFailed>);
  static_assert(!std::is_same_v<Contract::UDSServiceFailed, Certificate::UDSServiceFailed>);

  EXPECT_FALSE((caught_as_other<Block, Odx>()));
  EXPECT_FALSE((caught_as_other<Odx, Block>()));
  EXPECT_FALSE((caught_as_other<Certificate, Contract>()));
  EXPECT_FALSE((caught_as_other<Contract, Certificate>()));
  EXPECT_TRUE((caught_as_other<Block, Block>()));
}

}  // namespace
