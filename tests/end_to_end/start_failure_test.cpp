#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "binding/discovery/discovery.hpp"
#include "tests/end_to_end/loaded_extension.hpp"
#include "tests/support/replaced_allocation.hpp"

// Allocation failure on demand, for the whole program and so for the loaded
// plug-in too: when armed on a thread, the next allocation of exactly the armed
// size on that thread fails with std::bad_alloc.
namespace {

thread_local std::size_t failing_size = 0;
thread_local bool failed = false;

}  // namespace

void* diag::test::allocate(std::size_t size) {
  if (failing_size != 0 && size == failing_size) {
    failing_size = 0;
    failed = true;
    throw std::bad_alloc();
  }
  return allocate_from_heap(size);
}

namespace e2e {
namespace {

using Record = ext::Record;

class Start_failure_through_plugin : public Loaded_extension_test {};

// The host has accepted the second search and it has been logged; keeping its
// handle then fails (the extension's copy of the handle cannot be allocated).
TEST_F(Start_failure_through_plugin, ASearchThatCannotBeKeptIsDroppedAndThePreviousOneStays) {
  auto extension = construct_did();
  extension->start_find_service("1");
  found({handle("A")});
  const auto first = logged_with_id("Find_service_start");
  ASSERT_EQ(first.size(), 1u);

  platform::Log_sink::set_observer([](const platform::Log_record& record) {
    if (record.text.find(R"("2_string":"2")") != std::string::npos &&
        record.text.find("Find_service_start") != std::string::npos) {
      failing_size = sizeof(drim::com::cpp_binding::Find_service_handle);
    }
  });
  extension->start_find_service("2");
  platform::Log_sink::set_observer(nullptr);
  ASSERT_TRUE(failed);
  failing_size = 0;

  EXPECT_EQ(logged_with_id("Find_service_start").size(), 2u);
  EXPECT_EQ(platform::find_requests().size(), 2u);
  EXPECT_EQ(platform::live_subscriptions(), 1u);  // the dropped search is released

  // The first search still runs: its lists are handled, and it is what stop stops.
  EXPECT_EQ(found({handle("B")}), 1u);
  Record response;
  EXPECT_EQ(extension->read({}, response), Code::kPositiveResponse);
  EXPECT_EQ(platform::received_calls().back().instance, "B");
  extension->stop_find_service();
  const auto stops = logged_with_id("Find_service_stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(search_id_of(stops[0]), search_id_of(first[0]));
}

}  // namespace
}  // namespace e2e
