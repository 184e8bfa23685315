#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <mutex>

#include "diag_platform/runtime_control.hpp"
#include "host_interface/strand.hpp"

namespace diag::test {

// Every test starts and ends with the runtime stand-in at its defaults.
class Runtime_test : public ::testing::Test {
 protected:
  void SetUp() override { diag::platform::reset_runtime(); }
  void TearDown() override { diag::platform::reset_runtime(); }
};

// The pool's count of outstanding work.
inline std::uint32_t outstanding() { return diag::platform::pool().outstanding_work.load(); }

// A strand's bookkeeping, read under its mutex.
struct Strand_view {
  std::uint8_t state;
  std::uint32_t pending;
  std::size_t queued;
};

inline Strand_view view(drim::com::Strand& strand) {
  std::lock_guard<std::mutex> lock(strand.mutex);
  return Strand_view{strand.state, strand.pending, strand.queue.size()};
}

}  // namespace diag::test
