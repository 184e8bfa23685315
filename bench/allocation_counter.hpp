#pragma once

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

#include "tests/support/replaced_allocation.hpp"

// Counts every allocation the program makes, on every thread, so that a
// benchmark can report allocations per operation beside its times. Include it
// in exactly one translation unit of a benchmark program: it replaces the
// program's global allocation functions.
// NOLINTBEGIN(misc-definitions-in-headers): defined once per benchmark program, by that one unit.
namespace diag::bench {

// The counts of the threads that count into one stripe, on a cache line of
// their own: threads allocating at the same time do not contend for one
// counter, so counting leaves the scaling of a many-thread benchmark alone.
struct alignas(64) Allocation_stripe {
  std::atomic<std::uint64_t> count{0};
  std::atomic<std::uint64_t> bytes{0};
};

inline constexpr std::size_t allocation_stripes = 16;

inline std::array<Allocation_stripe, allocation_stripes>& stripes() {
  static std::array<Allocation_stripe, allocation_stripes> all;
  return all;
}

// Threads take the stripes in turn, at their first allocation.
inline Allocation_stripe& this_thread_stripe() {
  static std::atomic<std::size_t> next{0};
  thread_local Allocation_stripe& stripe =
      stripes()[next.fetch_add(1, std::memory_order_relaxed) % allocation_stripes];
  return stripe;
}

struct Allocation_totals {
  std::uint64_t count{0};
  std::uint64_t bytes{0};
};

// Every allocation of every thread so far.
inline Allocation_totals allocation_totals() {
  Allocation_totals totals;
  for (const auto& stripe : stripes()) {
    totals.count += stripe.count.load(std::memory_order_relaxed);
    totals.bytes += stripe.bytes.load(std::memory_order_relaxed);
  }
  return totals;
}

// Reads the counters when built and, on report(), sets "allocs" and
// "alloc_bytes" per operation (by default one per iteration of the state):
// construct it right before the timed loop, report right after.
class Allocation_scope {
 public:
  Allocation_scope() : start_(allocation_totals()) {}

  void report(benchmark::State& state, double operations_per_iteration = 1.0) const {
    const Allocation_totals now = allocation_totals();
    const auto count = now.count - start_.count;
    const auto bytes = now.bytes - start_.bytes;
    const double operations = static_cast<double>(state.iterations()) * operations_per_iteration;
    state.counters["allocs"] = operations == 0.0 ? 0.0 : static_cast<double>(count) / operations;
    state.counters["alloc_bytes"] =
        operations == 0.0 ? 0.0 : static_cast<double>(bytes) / operations;
  }

 private:
  Allocation_totals start_;
};

}  // namespace diag::bench

// Every allocation goes through the replaced operators to here.
void* diag::test::allocate(std::size_t size) {
  diag::bench::Allocation_stripe& stripe = diag::bench::this_thread_stripe();
  stripe.count.fetch_add(1, std::memory_order_relaxed);
  stripe.bytes.fetch_add(size, std::memory_order_relaxed);
  return allocate_from_heap(size);
}

// NOLINTEND(misc-definitions-in-headers)
