// Two threads write one plain int with nothing ordering them. Under
// ThreadSanitizer this is reported as a data race and the program exits with
// the sanitizer's exit code; built without it, the program exits 0, so the
// test that expects it to fail shows the sanitizer was on.
#include <thread>

namespace {

int shared_counter = 0;  // NOLINT(cppcoreguidelines-avoid-non-const-global-variables): the race

void add_many() {
  for (int i = 0; i < 1000; ++i) {
    ++shared_counter;
  }
}

}  // namespace

int main() {
  std::thread first(add_many);
  std::thread second(add_many);
  first.join();
  second.join();
  return 0;
}
