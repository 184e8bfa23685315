#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/someip/someip.hpp"
#include "services/d_117b/d_117b.hpp"

// The application error of a data identifier, built by its Read method from an
// answer with return code 2, shown on 0x117B (its class name spelled as the
// service spells it): one code byte, the first of the payload.
namespace {

using Bytes = std::vector<std::uint8_t>;
using Service = zel::services::diag::d_117b::
    DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding;
constexpr const char* error_text =
    "DataIdentifier_IDSNaloHttpDataBusServiceServiceInccorectMissingEncoding::UDSServiceFailed::2";

int code_of(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Service::UDSServiceFailed& failed) {
    EXPECT_STREQ(failed.what(), error_text);
    EXPECT_EQ(failed.error(), 2);
    return static_cast<int>(drim::dm::types::to_byte(failed.member_1));
  } catch (...) {
    return -1;
  }
}

TEST(OneCodeError, ReturnCodeTwoCarriesTheFirstPayloadByteAsTheCode) {
  EXPECT_EQ(code_of(Service::Read::GetApplicationErrorExceptionPtr(2, {0x22})), 0x22);
  EXPECT_EQ(code_of(Service::Read::GetApplicationErrorExceptionPtr(2, {0x31, 0x00, 0x7F})), 0x31);
  EXPECT_EQ(code_of(Service::Read::GetApplicationErrorExceptionPtr(2, {0x00})), 0x00);
  try {
    Service::Read::GetApplicationErrorExceptionPtr(2, {});
    ADD_FAILURE() << "an empty payload built an error";
  } catch (const std::out_of_range& failure) {
    EXPECT_STREQ(failure.what(), "Read beyond the end of the data buffer");
  }
}

TEST(OneCodeError, OtherReturnCodesAndCancelAnswersCarryNone) {
  for (const int code : {0, 1, 3, 0x81, 0x82, 0x86, 0xFF}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(
        Service::Read::GetApplicationErrorExceptionPtr(static_cast<std::uint8_t>(code), {0x22}),
        nullptr);
    EXPECT_EQ(Service::Read::GetApplicationErrorExceptionPtr(static_cast<std::uint8_t>(code), {}),
              nullptr);
  }
  EXPECT_EQ(Service::Cancel::GetApplicationErrorExceptionPtr(2, {0x22}), nullptr);
}

TEST(OneCodeError, SerializesItsCodeBehindTheBytesAlreadyWritten) {
  const Service::UDSServiceFailed error(drim::dm::types::to_response_code(0x22));
  Bytes written{0xAA, 0xAB, 0xAC};
  drim::com::someip::serialization::Serializer serializer(written);
  error.serialize(serializer);
  EXPECT_EQ(written, (Bytes{0xAA, 0xAB, 0xAC, 0x22}));
  EXPECT_STREQ(error.what(), error_text);
  EXPECT_EQ(error.error(), 2);
}

}  // namespace
