#include <elf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "entry/entry_points.hpp"
#include "host_interface/generator_version.hpp"
#include "tests/support/dynamic_symbols.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/sanitized.hpp"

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

// The host looks the entry points up by name and calls them with these types.
TEST(Exports, EntryPointsHaveTheStatedTypes) {
  namespace ext = drim::dm::foundation::extension;
  static_assert(std::is_same_v<decltype(&get_did_info), const std::uint16_t* (*)(std::uint16_t*)>);
  static_assert(std::is_same_v<decltype(&get_rid_info), const std::uint16_t* (*)(std::uint16_t*)>);
  static_assert(std::is_same_v<decltype(&construct_extension_did),
                               ext::Extension_data_identifier* (*)(std::uint16_t)>);
  static_assert(std::is_same_v<decltype(&construct_extension_rid),
                               ext::Extension_routine_control* (*)(std::uint16_t)>);
  static_assert(
      std::is_same_v<decltype(&destroy_extension_did), void (*)(ext::Extension_data_identifier*)>);
  static_assert(
      std::is_same_v<decltype(&destroy_extension_rid), void (*)(ext::Extension_routine_control*)>);
  SUCCEED();
}

// The only code that runs at load time is the initialiser that publishes the
// generator version: no dynamic initialisation of namespace-scope objects.
TEST(Exports, NoStaticInitialisersBesidesTheVersionWriter) {
  const std::set<std::string> names = dynamic_symbols("--defined-only", DIAG_PLUGIN_PATH);
  ASSERT_EQ(names.count("get_did_info"), 1U) << "the library's symbol table was not read";
  for (const auto& name : names) {
    EXPECT_EQ(name.find("_GLOBAL__sub_I"), std::string::npos) << name;
    EXPECT_EQ(name.find("ios_base4Init"), std::string::npos) << name;
  }
}

// The sizes of the library's sections by name, read from its ELF file.
std::map<std::string, std::uint64_t> section_sizes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> image{std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>()};
  std::map<std::string, std::uint64_t> sizes;
  Elf64_Ehdr header{};
  if (image.size() < sizeof header) {
    return sizes;
  }
  std::memcpy(&header, image.data(), sizeof header);
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  if (header.e_shoff + sections.size() * sizeof(Elf64_Shdr) > image.size() ||
      header.e_shstrndx >= sections.size()) {
    return sizes;
  }
  std::memcpy(sections.data(), image.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  const Elf64_Shdr& names = sections[header.e_shstrndx];
  for (const Elf64_Shdr& section : sections) {
    if (names.sh_offset + section.sh_name < image.size()) {
      sizes[image.data() + names.sh_offset + section.sh_name] = section.sh_size;
    }
  }
  return sizes;
}

// Besides the toolchain's own entry in each table (frame_dummy,
// __do_global_dtors_aux), the library's load-time table holds only the version
// writer and its unload-time table nothing: no function of the library's runs
// when it is unloaded. (A sanitizer adds module constructors of its own.)
TEST(Exports, LoadAndUnloadTablesHoldOnlyTheVersionWriterBesidesTheToolchainsEntries) {
  if (diag::test::sanitized) {
    GTEST_SKIP() << "a sanitizer adds module constructors and destructors";
  }
  const auto sizes = section_sizes(DIAG_PLUGIN_PATH);
  ASSERT_EQ(sizes.count(".init_array"), 1U);
  ASSERT_EQ(sizes.count(".fini_array"), 1U);
  EXPECT_EQ(sizes.at(".init_array"), 2 * sizeof(void*));
  EXPECT_EQ(sizes.at(".fini_array"), 1 * sizeof(void*));
  EXPECT_EQ(sizes.count(".ctors") + sizes.count(".dtors"), 0U);
}

TEST(Exports, LoadingWritesTheGeneratorVersion) {
  drim::com::runtime::generator_version = nullptr;
  diag::test::Loaded_plugin plugin;
  ASSERT_NE(drim::com::runtime::generator_version, nullptr);
  EXPECT_STREQ(drim::com::runtime::generator_version, "KSN_UBR-1.4.8-KOBA1-TQ3-040_2");
}

// Whether the process maps `address` without write access, from /proc/self/maps.
bool in_read_only_memory(const void* address) {
  const auto where = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line)) {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
    char permissions[5] = {};
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &begin, &end, permissions) == 3 &&
        where >= begin && where < end) {
      return permissions[0] == 'r' && permissions[1] == '-';
    }
  }
  return false;
}

// The version text and both identifier tables are the library's read-only data:
// the host may keep the pointers, and nothing can write through them.
TEST(Exports, VersionTextAndIdentifierTablesLieInReadOnlyMemory) {
  diag::test::Loaded_plugin plugin;
  std::uint16_t count = 0;
  EXPECT_FALSE(in_read_only_memory(&count));
  EXPECT_TRUE(in_read_only_memory(drim::com::runtime::generator_version));
  EXPECT_TRUE(in_read_only_memory(plugin.get_did_info(&count)));
  EXPECT_EQ(count, 102);
  EXPECT_TRUE(in_read_only_memory(plugin.get_rid_info(&count)));
  EXPECT_EQ(count, 26);
}

}  // namespace
