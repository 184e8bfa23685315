#pragma once

#include <benchmark/benchmark.h>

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

inline std::atomic<std::uint64_t>& allocation_count() {
  static std::atomic<std::uint64_t> count{0};
  return count;
}

inline std::atomic<std::uint64_t>& allocated_bytes() {
  static std::atomic<std::uint64_t> bytes{0};
  return bytes;
}

// Reads the counters when built and, on report(), sets "allocs" and
// "alloc_bytes" per iteration of the state: construct it right before the
// timed loop, report right after.
class Allocation_scope {
 public:
  Allocation_scope()
      : count_(allocation_count().load(std::memory_order_relaxed)),
        bytes_(allocated_bytes().load(std::memory_order_relaxed)) {}

  void report(benchmark::State& state, double operations_per_iteration = 1.0) const {
    const auto count = allocation_count().load(std::memory_order_relaxed) - count_;
    const auto bytes = allocated_bytes().load(std::memory_order_relaxed) - bytes_;
    const double operations = static_cast<double>(state.iterations()) * operations_per_iteration;
    state.counters["allocs"] = operations == 0.0 ? 0.0 : static_cast<double>(count) / operations;
    state.counters["alloc_bytes"] =
        operations == 0.0 ? 0.0 : static_cast<double>(bytes) / operations;
  }

 private:
  std::uint64_t count_;
  std::uint64_t bytes_;
};

}  // namespace diag::bench

// Every allocation goes through the replaced operators to here.
void* diag::test::allocate(std::size_t size) {
  diag::bench::allocation_count().fetch_add(1, std::memory_order_relaxed);
  diag::bench::allocated_bytes().fetch_add(size, std::memory_order_relaxed);
  return allocate_from_heap(size);
}

// NOLINTEND(misc-definitions-in-headers)
