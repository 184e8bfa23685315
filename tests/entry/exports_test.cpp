#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "host_interface/generator_version.hpp"
#include "tests/support/dynamic_symbols.hpp"
#include "tests/support/loaded_plugin.hpp"

namespace {

using diag::test::dynamic_symbols;

TEST(Exports, AreExactlyTheSixEntryPoints) {
  const std::set<std::string> expected = {"get_did_info",
                                          "get_rid_info",
                                          "construct_extension_did",
                                          "construct_extension_rid",
                                          "destroy_extension_did",
                                          "destroy_extension_rid"};
  EXPECT_EQ(dynamic_symbols("-D --defined-only", DIAG_PLUGIN_PATH), expected);
}

// The only code that runs at load time is the initialiser that publishes the
// generator version: no dynamic initialisation of namespace-scope objects.
TEST(Exports, NoStaticInitialisersBesidesTheVersionWriter) {
  for (const auto& name : dynamic_symbols("--defined-only", DIAG_PLUGIN_PATH)) {
    EXPECT_EQ(name.find("_GLOBAL__sub_I"), std::string::npos) << name;
    EXPECT_EQ(name.find("ios_base4Init"), std::string::npos) << name;
  }
}

TEST(Exports, LoadingWritesTheGeneratorVersion) {
  drim::com::runtime::generator_version = nullptr;
  diag::test::Loaded_plugin plugin;
  ASSERT_NE(drim::com::runtime::generator_version, nullptr);
  EXPECT_STREQ(drim::com::runtime::generator_version, "KSN_UBR-1.4.8-KOBA1-TQ3-040_2");
}

}  // namespace
