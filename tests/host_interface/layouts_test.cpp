#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "host_interface/future.hpp"
#include "host_interface/host_runtime.hpp"
#include "host_interface/log_target.hpp"
#include "host_interface/runtime_types.hpp"
#include "host_interface/strand.hpp"
#include "host_interface/thread_pool.hpp"

// The layouts the plug-in shares with the host: the host builds or reads these
// objects, the plug-in reads, writes or builds them, so each field must lie
// where the other side looks for it. Offsets are those of the stated field
// order on this platform (LP64, the GNU standard library): a table pointer
// first in a polymorphic class, then the fields in order at their alignment.
namespace {

static_assert(sizeof(void*) == 8 && sizeof(std::string) == 32 && sizeof(std::mutex) == 40 &&
                  sizeof(std::condition_variable) == 48 && sizeof(std::shared_ptr<int>) == 16 &&
                  sizeof(std::function<void()>) == 32 &&
                  sizeof(std::deque<std::function<void()>>) == 80,
              "the offsets below are those of LP64 with the GNU standard library");

// offsetof on the polymorphic classes below is supported by both compilers for
// classes without virtual bases; the warning says only that the standard
// leaves it to them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

TEST(SharedLayouts, SerializedPayloadIsWordBufferBeginEnd) {
  using vesk::com::runtime::Serialized_payload;
  static_assert(std::is_same_v<decltype(Serialized_payload::tag), std::uint32_t>);
  static_assert(std::is_same_v<decltype(Serialized_payload::buffer),
                               std::shared_ptr<std::vector<std::uint8_t>>>);
  static_assert(std::is_same_v<decltype(Serialized_payload::begin), const std::uint8_t*>);
  static_assert(std::is_same_v<decltype(Serialized_payload::end), const std::uint8_t*>);
  EXPECT_EQ(offsetof(Serialized_payload, tag), 0U);
  EXPECT_EQ(offsetof(Serialized_payload, buffer), 8U);
  EXPECT_EQ(offsetof(Serialized_payload, begin), 24U);
  EXPECT_EQ(offsetof(Serialized_payload, end), 32U);
  EXPECT_EQ(sizeof(Serialized_payload), 40U);
}

TEST(SharedLayouts, ServiceInfoIsServiceTextThenInstanceText) {
  using drim::com::cpp_binding::Service_info;
  static_assert(sizeof(vesk::com::runtime::Service_id) == sizeof(std::string));
  static_assert(sizeof(vesk::com::runtime::Instance_id) == sizeof(std::string));
  EXPECT_EQ(offsetof(Service_info, service_id), 0U);
  EXPECT_EQ(offsetof(Service_info, instance_id), 32U);
  EXPECT_EQ(sizeof(Service_info), 64U);
  static_assert(sizeof(drim::com::connector::Service_interface_description) == 4);
}

// The host builds the list of found handles: each handle is shared ownership
// (pointer, then control block) of the host's handle object.
TEST(SharedLayouts, ServiceHandleIsSharedOwnershipOfTheHostsHandle) {
  using vesk::com::runtime::Service_handle;
  static_assert(std::is_same_v<decltype(Service_handle::impl),
                               std::shared_ptr<vesk::com::runtime::Service_handle_impl>>);
  static_assert(std::is_polymorphic_v<vesk::com::runtime::Service_handle_impl>);
  EXPECT_EQ(offsetof(Service_handle, impl), 0U);
  EXPECT_EQ(sizeof(Service_handle), 16U);
}

TEST(SharedLayouts, RemotePortIsTableServiceInfoLoggerPortState) {
  using drim::com::cpp_binding::Port_link;
  using drim::com::cpp_binding::proxy::Port_state;
  using drim::com::cpp_binding::proxy::Rport;
  static_assert(std::is_polymorphic_v<Port_link>);
  static_assert(std::is_base_of_v<Port_link, Rport>);
  static_assert(std::is_same_v<decltype(Port_link::logger), drim::com::log::Generic_logger*>);
  static_assert(std::is_same_v<decltype(Rport::port_state), std::shared_ptr<Port_state>>);
  EXPECT_EQ(offsetof(Port_link, service_info), 8U);
  EXPECT_EQ(offsetof(Port_link, logger), 72U);
  EXPECT_EQ(sizeof(Port_link), 80U);
  EXPECT_EQ(offsetof(Rport, service_info), 8U);
  EXPECT_EQ(offsetof(Rport, logger), 72U);
  EXPECT_EQ(offsetof(Rport, port_state), 80U);
  EXPECT_EQ(sizeof(Rport), 96U);
  // The port state is one byte, read with acquire ordering.
  static_assert(std::is_same_v<decltype(Port_state::availability), std::atomic<std::uint8_t>>);
  static_assert(sizeof(std::atomic<std::uint8_t>) == 1);
  EXPECT_EQ(offsetof(Port_state, availability), 0U);
  EXPECT_EQ(Port_state::available, 2);
}

TEST(SharedLayouts, StrandIsTablePoolMutexStatePendingConditionThreadQueue) {
  using drim::com::Strand;
  static_assert(std::is_same_v<decltype(Strand::pool), drim::com::static_thread_pool*>);
  static_assert(std::is_same_v<decltype(Strand::state), std::uint8_t>);
  static_assert(std::is_same_v<decltype(Strand::pending), std::uint32_t>);
  static_assert(sizeof(Strand::running_thread) == sizeof(std::thread::id));
  static_assert(std::is_same_v<decltype(Strand::queue), std::deque<std::function<void()>>>);
  EXPECT_EQ(offsetof(Strand, pool), 8U);
  EXPECT_EQ(offsetof(Strand, mutex), 16U);
  EXPECT_EQ(offsetof(Strand, state), 56U);
  EXPECT_EQ(offsetof(Strand, pending), 60U);
  EXPECT_EQ(offsetof(Strand, condition), 64U);
  EXPECT_EQ(offsetof(Strand, running_thread), 112U);
  EXPECT_EQ(offsetof(Strand, queue), 120U);
  EXPECT_EQ(sizeof(Strand), 200U);
  EXPECT_EQ(Strand::state_running, 0);
  EXPECT_EQ(Strand::state_draining, 1);
  EXPECT_EQ(Strand::state_stopped, 2);
}

// The host records the thread running a strand as pthread_self() gives it, 0
// for none; the strand compares it with the calling thread, without a lock.
TEST(SharedLayouts, StrandsRunningThreadIsThePthreadIdOrZero) {
  static_assert(sizeof(std::thread::id) == sizeof(pthread_t));
  drim::com::Strand strand(nullptr);
  pthread_t recorded{1};
  std::memcpy(&recorded, static_cast<const void*>(&strand.running_thread), sizeof recorded);
  EXPECT_EQ(recorded, pthread_t{0});
  EXPECT_FALSE(strand.running_in_this_thread());
  const pthread_t self = pthread_self();
  std::memcpy(static_cast<void*>(&strand.running_thread), &self, sizeof self);
  EXPECT_TRUE(strand.running_in_this_thread());
  std::thread([&strand] { EXPECT_FALSE(strand.running_in_this_thread()); }).join();
}

// The host's pool has fields of its own around these, of sizes nobody states:
// only the order of the ones the inline post touches is fixed.
TEST(SharedLayouts, PoolFieldsPostTouchesAreInTheirStatedOrder) {
  using drim::com::static_thread_pool;
  static_assert(
      std::is_same_v<decltype(static_thread_pool::outstanding_work), std::atomic<std::uint32_t>>);
  static_assert(std::is_same_v<decltype(static_thread_pool::state), std::atomic<std::uint8_t>>);
  static_assert(
      std::is_same_v<decltype(static_thread_pool::queue), std::deque<std::function<void()>>>);
  EXPECT_LT(offsetof(static_thread_pool, outstanding_work), offsetof(static_thread_pool, state));
  EXPECT_LT(offsetof(static_thread_pool, state), offsetof(static_thread_pool, mutex));
  EXPECT_LT(offsetof(static_thread_pool, mutex), offsetof(static_thread_pool, queue));
  EXPECT_LT(offsetof(static_thread_pool, queue), offsetof(static_thread_pool, condition));
  EXPECT_EQ(static_thread_pool::state_stopped, 2);
}

TEST(SharedLayouts, FutureStateIsMutexCleanupContinuation) {
  using vesk::com::future_detail::State;
  static_assert(!std::is_polymorphic_v<State>);
  EXPECT_EQ(offsetof(State, mutex), 0U);
  EXPECT_EQ(offsetof(State, cleanup), 40U);
  EXPECT_EQ(offsetof(State, continuation), 72U);
  EXPECT_EQ(sizeof(State), 104U);
}

// Where the pointer to the shared State lies inside an object's bytes.
using State_pointer = const vesk::com::future_detail::State*;

template <typename T>
std::size_t offset_of_state_pointer(const T& object, State_pointer state) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
  for (std::size_t offset = 0; offset + sizeof(State_pointer) <= sizeof(T);
       offset += alignof(State_pointer)) {
    State_pointer found = nullptr;
    std::memcpy(&found, bytes + offset, sizeof(State_pointer));
    if (found == state) {
      return offset;
    }
  }
  return sizeof(T);
}

// Promise and Future are the standard promise or future, then the shared
// pointer to the State (its stored pointer first).
TEST(SharedLayouts, PromiseAndFutureAreTheStandardOneThenTheState) {
  static_assert(!std::is_polymorphic_v<vesk::com::Future<void>>);
  static_assert(!std::is_polymorphic_v<vesk::com::Promise<void>>);
  static_assert(sizeof(std::future<void>) == 16 && sizeof(std::promise<void>) == 24);
  auto promise = std::make_shared<vesk::com::Promise<void>>();
  vesk::com::Future<void> future = promise->get_future();
  const auto* state = promise->shared_state().get();
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(offset_of_state_pointer(*promise, state), 24U);
  EXPECT_EQ(sizeof(vesk::com::Promise<void>), 40U);
  EXPECT_EQ(offset_of_state_pointer(future, state), 16U);
  EXPECT_EQ(sizeof(vesk::com::Future<void>), 32U);

  using Call_future = vesk::com::Future<std::shared_ptr<vesk::com::runtime::Method_call>>;
  static_assert(sizeof(Call_future) == 32);
}

TEST(SharedLayouts, LogTargetHoldsItsLoggerAfterTheTable) {
  using drim::com::log::Generic_logger;
  using drim::com::log::target::Dlt;
  static_assert(std::is_polymorphic_v<Dlt> && std::is_polymorphic_v<Generic_logger>);
  static_assert(std::is_same_v<decltype(Dlt::logger), const ara::log::Logger*>);
  static_assert(std::is_same_v<decltype(Generic_logger::target), Dlt*>);
  EXPECT_EQ(offsetof(Dlt, logger), 8U);
  EXPECT_EQ(sizeof(Dlt), 16U);
  // The logger's second pointer-sized member.
  EXPECT_EQ(offsetof(Generic_logger, target), 8U);
}

#pragma GCC diagnostic pop

}  // namespace
