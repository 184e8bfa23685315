/*
 * Checks the behaviour Extension_data_identifier and Extension_routine_control give a subclass
 * that overrides only the two find-service operations, and fixes the response code's underlying
 * type.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/extension.hpp"

namespace {

namespace ext = drim::dm::foundation::extension;
using drim::dm::types::UDSResponseCodeType;

// Overrides only what every extension must: the two find-service operations.
struct Bare_data_identifier : ext::Extension_data_identifier {
  // Empty overrides; the test types only need to be instantiable.
  void start_find_service(const std::string&) override {}
  void stop_find_service() override {}
};

struct Bare_routine : ext::Extension_routine_control {
  void start_find_service(const std::string&) override {}
  void stop_find_service() override {}
};

TEST(ExtensionDefaults, DataIdentifierAnswersPositiveAndTouchesNothing) {
  Bare_data_identifier extension;
  // Both the meta info and the records are filled, so a default that read or changed them would
  // show.
  const ext::Meta_info meta{{"k", "v"}};
  ext::Record record{1, 2, 3};
  EXPECT_EQ(extension.read(meta, record), UDSResponseCodeType::kPositiveResponse);
  EXPECT_EQ(extension.write(meta, record), UDSResponseCodeType::kPositiveResponse);
  // Read and write by default report positive but leave the record untouched.
  EXPECT_EQ(record, (ext::Record{1, 2, 3}));
  EXPECT_FALSE(extension.cancel(meta));
}

TEST(ExtensionDefaults, RoutineAnswersPositiveAndTouchesNothing) {
  Bare_routine extension;
  const ext::Meta_info meta;
  ext::Record request{9};
  ext::Record response{7};
  EXPECT_EQ(extension.start(request, meta, response), UDSResponseCodeType::kPositiveResponse);
  EXPECT_EQ(extension.stop(request, meta, response), UDSResponseCodeType::kPositiveResponse);
  EXPECT_EQ(extension.request_results(request, meta, response),
            UDSResponseCodeType::kPositiveResponse);
  EXPECT_EQ(request, (ext::Record{9}));
  EXPECT_EQ(response, (ext::Record{7}));
  EXPECT_FALSE(extension.cancel(meta));
}

TEST(ExtensionDefaults, ResponseCodeIsAnEightBitEnumeration) {
  static_assert(std::is_enum_v<UDSResponseCodeType>);
  static_assert(std::is_same_v<std::underlying_type_t<UDSResponseCodeType>, std::uint8_t>);
  // The general reject code is checked numerically as 0x10.
  EXPECT_EQ(static_cast<int>(UDSResponseCodeType::kGeneralReject), 0x10);
}

}  // namespace
