#include "binding/log/json_key.hpp"

#include <algorithm>
#include <array>
#include <charconv>

namespace drim::com::json::serialization::detail {

std::string positioned_key(std::uint64_t position, std::string_view padding,
                           std::string_view word) {
  std::array<char, 20> digits;
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), position);
  static_cast<void>(error);  // twenty digits hold every 64-bit number
  const auto count = static_cast<std::size_t>(end - digits.data());
  const std::size_t lead = padding.size() > count ? padding.size() - count : 0;
  // One construction at the final size, then the characters in place.
  std::string key(lead + count + 1 + word.size(), '_');
  char* out = key.data();
  out = std::copy_n(padding.data(), lead, out);
  out = std::copy_n(digits.data(), count, out);
  std::copy_n(word.data(), word.size(), out + 1);
  return key;
}

}  // namespace drim::com::json::serialization::detail
