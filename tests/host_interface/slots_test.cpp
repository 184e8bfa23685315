/*
 * Checks at run time that each host and extension operation sits in the expected virtual-table
 * slot, and at compile time that it has the exact expected type, so that a table laid out by one
 * side is called correctly by the other. slot_of reads a pointer to member function as its two raw
 * words under the Itanium layout and turns the first word into a slot number. expect_slot compares
 * that result with the slot written in each test. The type tests consist only of static_asserts,
 * so a wrong signature or a missing virtual destructor stops the build rather than failing a test.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/extension.hpp"
#include "host_interface/host_runtime.hpp"
#include "host_interface/log_target.hpp"
#include "host_interface/runtime_types.hpp"
#include "host_interface/strand.hpp"
#include "host_interface/thread_pool.hpp"
#include "host_interface/uds_response_code.hpp"

// The virtual slot of every operation called through a table across the
// boundary with the host, and the exact type it is called with. Slots count
// from 1, the two destructors (complete and deleting) taking slots 1 and 2.
namespace {

using vesk::com::runtime::Instance_id;
using vesk::com::runtime::Serialized_payload;
using vesk::com::runtime::Service_handle;
using vesk::com::runtime::Service_id;
using Code = drim::dm::types::UDSResponseCodeType;
using Meta = std::map<std::string, std::string>;
using Bytes = std::vector<std::uint8_t>;

namespace ext = drim::dm::foundation::extension;
using drim::com::Task_dispatcher;
using drim::com::cpp_binding::proxy::Rport;
using drim::com::log::target::Dlt;
using drim::com::runtime::Thread_pool_factory;
using vesk::com::runtime::Service_finder;
using vesk::com::runtime::Service_handle_impl;

// The Itanium C++ ABI stores a pointer to a virtual member function as 1 plus
// the byte offset of its entry in the table, with an adjustment of 0 when the
// function belongs to the primary base. Anything else is not a table call.
struct Slot {
  // True when the first word is odd, which marks a table entry rather than a function address.
  bool is_virtual;
  // Second word of the pointer, the this-adjustment, which expect_slot requires to be 0.
  std::ptrdiff_t adjustment;
  // Table position counting from 1, or 0 when is_virtual is false.
  std::size_t slot;
};

template <typename Pmf>
Slot slot_of(Pmf pmf) {
  // The Itanium representation is exactly two words. Any other size means the raw reading below
  // would not apply, so compilation stops.
  static_assert(sizeof(Pmf) == 2 * sizeof(std::ptrdiff_t));
  std::ptrdiff_t words[2];
  // Copies the bytes because a pointer to member cannot be cast to integers directly.
  std::memcpy(words, &pmf, sizeof words);
  const bool is_virtual = (words[0] & 1) == 1;
  // Worked example on a 64-bit target: an entry at byte offset 16 is stored as 17, which is odd,
  // so is_virtual holds. The offset becomes 16, and 16 / 8 + 1 gives slot 3, the first slot after
  // the destructors at offsets 0 and 8. For a non-virtual pointer this value is computed but never
  // used.
  const auto offset = static_cast<std::size_t>(words[0] - 1);
  return Slot{is_virtual, words[1], is_virtual ? offset / sizeof(void*) + 1 : 0};
}

// Streams the operation name into each expectation, so a failure says which operation moved.
void expect_slot(const Slot& found, std::size_t slot, const char* operation) {
  EXPECT_TRUE(found.is_virtual) << operation;
  EXPECT_EQ(found.adjustment, 0) << operation;
  EXPECT_EQ(found.slot, slot) << operation;
}

// Most operations here are the first of their class after the destructors, hence slot 3.
// find_service, trace_impl and get_service_id are each preceded by another virtual entry, hence
// slot 4.
TEST(HostSlots, HostOperationsTheLibraryCallsThroughATable) {
  expect_slot(slot_of(&Thread_pool_factory::get_thread_pool), 3, "get_thread_pool");
  expect_slot(slot_of(&Service_finder::find_service), 4, "find_service");
  expect_slot(slot_of(&Rport::call_method), 3, "call_method");
  expect_slot(slot_of(&Dlt::is_log_enabled), 3, "is_log_enabled");
  expect_slot(slot_of(&Dlt::trace_impl), 4, "trace_impl");
  expect_slot(slot_of(&Service_handle_impl::get_instance_id), 3, "get_instance_id");
  expect_slot(slot_of(&Service_handle_impl::get_service_id), 4, "get_service_id");
  expect_slot(slot_of(&Task_dispatcher::running_in_this_thread), 3, "running_in_this_thread");
  expect_slot(slot_of(&drim::com::Strand::running_in_this_thread), 3,
              "Strand running_in_this_thread");
}

// Only static_asserts precede SUCCEED, so this test fails by not compiling. At run time it always
// passes.
TEST(HostSlots, HostOperationsHaveTheStatedTypes) {
  static_assert(std::is_same_v<decltype(&Thread_pool_factory::get_thread_pool),
                               drim::com::static_thread_pool* (Thread_pool_factory::*)(int)>);
  static_assert(
      std::is_same_v<decltype(&Service_finder::find_service),
                     std::shared_ptr<Service_finder::Subscription_handle> (Service_finder::*)(
                         std::function<bool(std::vector<Service_handle>)>, std::string,
                         const Instance_id&)>);
  static_assert(
      std::is_same_v<decltype(&Rport::call_method),
                     vesk::com::Future<std::shared_ptr<vesk::com::runtime::Method_call>> (Rport::*)(
                         std::uint16_t, Serialized_payload&,
                         std::function<void(std::uint8_t, Serialized_payload)>&)>);
  static_assert(
      std::is_same_v<decltype(&Dlt::is_log_enabled), bool (Dlt::*)(ara::log::LogLevel) const>);
  static_assert(std::is_same_v<decltype(&Dlt::trace_impl),
                               void (Dlt::*)(const std::string&, ara::log::LogLevel) const>);
  static_assert(std::is_same_v<decltype(&Service_handle_impl::get_instance_id),
                               Instance_id (Service_handle_impl::*)() const>);
  static_assert(std::is_same_v<decltype(&Service_handle_impl::get_service_id),
                               Service_id (Service_handle_impl::*)() const>);
  static_assert(std::is_same_v<decltype(&Task_dispatcher::running_in_this_thread),
                               bool (Task_dispatcher::*)() const>);
  // A virtual destructor is what puts the two destructor entries in slots 1 and 2, which the slot
  // numbers above count past.
  static_assert(std::has_virtual_destructor_v<Thread_pool_factory>);
  static_assert(std::has_virtual_destructor_v<Service_finder>);
  static_assert(std::has_virtual_destructor_v<Rport>);
  static_assert(std::has_virtual_destructor_v<Dlt>);
  static_assert(std::has_virtual_destructor_v<drim::com::log::Generic_logger>);
  static_assert(std::has_virtual_destructor_v<Service_handle_impl>);
  static_assert(std::has_virtual_destructor_v<drim::com::Strand>);
  SUCCEED();
}

// The host calls the extension objects through these tables.
TEST(ExtensionSlots, DataIdentifierOperationsFollowTheDestructors) {
  // start_find_service and stop_find_service belong to the base Extension, so they take slots 3
  // and 4 in every derived table. The data-identifier operations continue at 5.
  expect_slot(slot_of(&ext::Extension::start_find_service), 3, "start_find_service");
  expect_slot(slot_of(&ext::Extension::stop_find_service), 4, "stop_find_service");
  expect_slot(slot_of(&ext::Extension_data_identifier::read), 5, "read");
  expect_slot(slot_of(&ext::Extension_data_identifier::write), 6, "write");
  expect_slot(slot_of(&ext::Extension_data_identifier::cancel), 7, "cancel");
}

TEST(ExtensionSlots, RoutineOperationsFollowTheDestructors) {
  // Routine control extends the same base, so its four operations run from 5 to 8.
  expect_slot(slot_of(&ext::Extension_routine_control::start), 5, "start");
  expect_slot(slot_of(&ext::Extension_routine_control::stop), 6, "stop");
  expect_slot(slot_of(&ext::Extension_routine_control::request_results), 7, "request_results");
  expect_slot(slot_of(&ext::Extension_routine_control::cancel), 8, "cancel");
}

TEST(ExtensionSlots, OperationsHaveTheStatedTypes) {
  static_assert(std::is_same_v<decltype(&ext::Extension::start_find_service),
                               void (ext::Extension::*)(const std::string&)>);
  static_assert(
      std::is_same_v<decltype(&ext::Extension::stop_find_service), void (ext::Extension::*)()>);
  using Did = ext::Extension_data_identifier;
  static_assert(std::is_same_v<decltype(&Did::read), Code (Did::*)(const Meta&, Bytes&)>);
  static_assert(std::is_same_v<decltype(&Did::write), Code (Did::*)(const Meta&, Bytes&)>);
  static_assert(std::is_same_v<decltype(&Did::cancel), bool (Did::*)(const Meta&)>);
  using Rid = ext::Extension_routine_control;
  static_assert(std::is_same_v<decltype(&Rid::start), Code (Rid::*)(Bytes&, const Meta&, Bytes&)>);
  static_assert(std::is_same_v<decltype(&Rid::stop), Code (Rid::*)(Bytes&, const Meta&, Bytes&)>);
  static_assert(
      std::is_same_v<decltype(&Rid::request_results), Code (Rid::*)(Bytes&, const Meta&, Bytes&)>);
  static_assert(std::is_same_v<decltype(&Rid::cancel), bool (Rid::*)(const Meta&)>);
  static_assert(std::has_virtual_destructor_v<ext::Extension>);
  // Both must derive from Extension, as the slot numbers continuing past the base's entries
  // assume.
  static_assert(std::is_base_of_v<ext::Extension, Did> && std::is_base_of_v<ext::Extension, Rid>);
  // The response code is an 8-bit enumeration of its own, not an integer alias.
  static_assert(std::is_enum_v<Code> && !std::is_convertible_v<Code, int>);
  // The host and the library must agree on a one-byte code.
  static_assert(std::is_same_v<std::underlying_type_t<Code>, std::uint8_t>);
  SUCCEED();
}

}  // namespace
