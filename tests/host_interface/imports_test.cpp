#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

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

// The plug-in's undefined dynamic symbols, demangled.
std::set<std::string> imported_names() {
  std::set<std::string> names;
  for (const auto& name : diag::test::dynamic_symbols("-D --undefined-only", DIAG_PLUGIN_PATH)) {
    if (!name.empty()) {
      names.insert(demangled(name));
    }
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
