#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "host_interface/ara_log.hpp"
#include "host_interface/generator_version.hpp"
#include "host_interface/host_runtime.hpp"
#include "host_interface/strand.hpp"
#include "host_interface/thread_pool.hpp"
#include "tests/support/dynamic_symbols.hpp"

// What the plug-in takes from the loading process by name. A real host
// resolves exactly these: one missing or misspelt name and the plug-in does
// not load (RTLD_NOW) or dies at its first use. The list is written here from
// the host's interface as it is stated, not taken from the shared headers.
namespace {

std::string demangled(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> text(
      abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), &std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

// The plug-in's undefined dynamic symbols as the linker sees them.
std::set<std::string> imported_symbols() {
  std::set<std::string> names;
  for (const auto& name : diag::test::dynamic_symbols("-D --undefined-only", DIAG_PLUGIN_PATH)) {
    if (!name.empty()) {
      names.insert(name);
    }
  }
  return names;
}

// The same, demangled.
std::set<std::string> imported_names() {
  std::set<std::string> names;
  for (const auto& name : imported_symbols()) {
    names.insert(demangled(name));
  }
  return names;
}

bool names_host_item(const std::string& name) {
  const auto spaces = {"ara::", "drim::", "vesk::", "zel::"};
  return std::any_of(spaces.begin(), spaces.end(),
                     [&name](const char* space) { return name.find(space) != std::string::npos; });
}

TEST(HostImports, AreExactlyTheHostItemsTheHostProvides) {
  std::set<std::string> expected = {
      "ara::com::logger()",
      "ara::log::LogStream::LogStream(ara::log::LogLevel, ara::log::Logger const&)",
      "ara::log::LogStream::operator<<(char const*)",
      "ara::log::LogStream::~LogStream()",
      "ara::log::Logger::IsLogEnabled(ara::log::LogLevel) const",
      std::string("drim::com::Deadline_guard::Deadline_guard(unsigned long const&, ") +
          "std::function<void (unsigned long)>)",
      "drim::com::Deadline_guard::~Deadline_guard()",
      "drim::com::Strand::run()",
      "drim::com::cpp_binding::get_shared_payload(unsigned long)",
      std::string("drim::com::cpp_binding::proxy::Rport::Rport(") +
          "vesk::com::runtime::Service_handle const&, " +
          "drim::com::connector::Service_interface_description const&)",
      "drim::com::runtime::Component_singleton::get_service_finder()",
      "drim::com::runtime::Component_singleton::get_thread_pool_factory()",
      "drim::com::runtime::generator_version",
      "drim::com::static_thread_pool::sub_outstanding_work()",
  };
#if defined(__clang__)
  // The log target's own is_log_enabled and trace_impl write through these; the
  // plug-in reaches them only where a call through the target's table is also
  // made directly for the implementation found there, which GCC does and clang
  // does not.
  for (const char* through_log_target :
       {"ara::log::LogStream::LogStream(ara::log::LogLevel, ara::log::Logger const&)",
        "ara::log::LogStream::operator<<(char const*)", "ara::log::LogStream::~LogStream()",
        "ara::log::Logger::IsLogEnabled(ara::log::LogLevel) const"}) {
    expected.erase(through_log_target);
  }
#endif
  std::set<std::string> host_items;
  for (const auto& name : imported_names()) {
    if (names_host_item(name)) {
      host_items.insert(name);
    }
  }
  EXPECT_EQ(host_items, expected);
}

// A host provides the complete-object constructors and destructors (C1, D1):
// those are what a caller that builds or ends a whole object names.
TEST(HostImports, ConstructorsAndDestructorsAreTheCompleteObjectOnes) {
  const std::regex structor("^_ZN(3ara|4drim|4vesk).*[CD][0-9]E");
  std::set<std::string> variants;
  for (const auto& name : imported_symbols()) {
    std::smatch match;
    if (std::regex_search(name, match, structor)) {
      variants.insert(name.substr(static_cast<std::size_t>(match.length()) - 3, 2));
    }
  }
  EXPECT_EQ(variants, (std::set<std::string>{"C1", "D1"}));
}

// A name carries no result type, so the results of the items imported by name
// are stated here: a host returning anything else breaks the call silently.
TEST(HostImports, ResultsAndParametersAreTheStatedTypes) {
  namespace runtime = drim::com::runtime;
  using Buffer = std::shared_ptr<std::vector<std::uint8_t>>;
  static_assert(std::is_same_v<decltype(&drim::com::cpp_binding::get_shared_payload),
                               Buffer (*)(unsigned long)>);
  static_assert(std::is_same_v<decltype(&ara::com::logger), drim::com::log::Generic_logger& (*)()>);
  static_assert(std::is_same_v<decltype(&runtime::Component_singleton::get_service_finder),
                               std::shared_ptr<vesk::com::runtime::Service_finder> (*)()>);
  static_assert(std::is_same_v<decltype(&runtime::Component_singleton::get_thread_pool_factory),
                               std::shared_ptr<runtime::Thread_pool_factory> (*)()>);
  static_assert(std::is_same_v<decltype(runtime::generator_version), const char*>);
  static_assert(std::is_same_v<decltype(&drim::com::Strand::run), void (drim::com::Strand::*)()>);
  // (noexcept here, which is no part of the name and keeps the call as stated)
  static_assert(std::is_convertible_v<decltype(&ara::log::Logger::IsLogEnabled),
                                      bool (ara::log::Logger::*)(ara::log::LogLevel) const>);
  static_assert(std::is_same_v<decltype(std::declval<ara::log::LogStream&>() << "text"),
                               ara::log::LogStream&>);
  static_assert(
      std::is_constructible_v<ara::log::LogStream, ara::log::LogLevel, const ara::log::Logger&>);
  static_assert(std::is_constructible_v<drim::com::Deadline_guard, const std::uint64_t&,
                                        std::function<void(std::uint64_t)>>);
  // The log level is the platform's 8-bit enumeration, 0 off to 6 verbose.
  using ara::log::LogLevel;
  static_assert(std::is_same_v<std::underlying_type_t<LogLevel>, std::uint8_t>);
  static_assert(static_cast<int>(LogLevel::kOff) == 0 && static_cast<int>(LogLevel::kFatal) == 1 &&
                static_cast<int>(LogLevel::kError) == 2 && static_cast<int>(LogLevel::kWarn) == 3 &&
                static_cast<int>(LogLevel::kInfo) == 4 && static_cast<int>(LogLevel::kDebug) == 5 &&
                static_cast<int>(LogLevel::kVerbose) == 6);
  SUCCEED();
}

// Nothing of the plug-in is to run when it is unloaded or at exit: it
// registers no destructor of a static or thread-local object.
TEST(HostImports, RegisterNothingToRunAtUnloadOrExit) {
  const std::set<std::string> names = imported_names();
  EXPECT_EQ(names.count("__cxa_atexit"), 0U);
  EXPECT_EQ(names.count("__cxa_thread_atexit_impl"), 0U);
  EXPECT_EQ(names.count("__cxa_thread_atexit"), 0U);
  EXPECT_EQ(names.count("atexit"), 0U);
}

}  // namespace
