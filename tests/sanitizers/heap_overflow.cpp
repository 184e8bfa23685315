// Writes one element past the end of a heap block. Under
// AddressSanitizer this is reported as a heap-buffer-overflow and the program
// exits with the sanitizer's exit code; built without it, the stray int lands
// in the allocator's slack and the program exits 0, so the test that expects
// it to fail shows the sanitizer was on.
#include <cstddef>
#include <memory>

int main() {
  constexpr std::size_t count = 4;
  const auto block = std::make_unique<int[]>(count);
  // volatile keeps the index out of the compiler's sight, so the access is
  // neither folded away nor warned about.
  volatile std::size_t past_end = count;
  block[past_end] = 1;
  return 0;
}
