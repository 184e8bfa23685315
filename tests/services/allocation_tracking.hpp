#pragma once

#include <cstddef>

// The largest allocation a piece of work makes on the calling thread. The
// service test program's replaced allocation functions (defined once, in
// byte_vector_tail_results_test.cpp) report every allocation to note().
namespace allocation_tracking {

inline thread_local bool tracking = false;
inline thread_local std::size_t largest = 0;

inline void note(std::size_t size) {
  if (tracking && size > largest) {
    largest = size;
  }
}

template <typename Work>
std::size_t largest_allocation_in(const Work& work) {
  struct Tracking {
    Tracking() {
      largest = 0;
      tracking = true;
    }
    Tracking(const Tracking&) = delete;
    Tracking& operator=(const Tracking&) = delete;
    ~Tracking() { tracking = false; }
  } const scope;
  work();
  return largest;
}

}  // namespace allocation_tracking
