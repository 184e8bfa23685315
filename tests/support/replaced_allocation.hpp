#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

// Replaces the program's global allocation functions with ones that go
// through diag::test::allocate, which the including test program defines (to
// make chosen allocations fail). Include it in exactly one translation unit.
// NOLINTBEGIN(misc-definitions-in-headers, cppcoreguidelines-no-malloc): the replacements are
// defined once per test program, by that one unit, and sit on malloc and free.
namespace diag::test {
void* allocate(std::size_t size);

// The ordinary allocation the replacements fall back on.
inline void* allocate_from_heap(std::size_t size) {
  if (void* memory = std::malloc(size == 0 ? 1 : size)) {
    return memory;
  }
  throw std::bad_alloc();
}
}  // namespace diag::test

// The replacements pair malloc with free; the compiler cannot see that through
// the replaced operators.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return diag::test::allocate(size); }
void* operator new[](std::size_t size) { return diag::test::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return diag::test::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return diag::test::allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#pragma GCC diagnostic pop
// NOLINTEND(misc-definitions-in-headers, cppcoreguidelines-no-malloc)
