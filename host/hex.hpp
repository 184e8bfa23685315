#pragma once

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace diag::host {

// The value of one digit in `base` (10 or 16), or -1 when `c` is none.
inline int digit_value(char c, int base) {
  const auto u = static_cast<unsigned char>(c);
  if (std::isdigit(u) != 0) {
    return c - '0';
  }
  if (base == 16 && std::isxdigit(u) != 0) {
    return std::tolower(u) - 'a' + 10;
  }
  return -1;
}

struct Decoded_hex {
  std::vector<std::uint8_t> bytes;
  std::string fault;  // empty when the text was good hex
};

// Hex digits, spaces allowed between them. The fault names the first bad
// character and its position, or the odd count of digits.
inline Decoded_hex decode_hex(const std::string& text) {
  Decoded_hex decoded;
  decoded.bytes.reserve(text.size() / 2);
  int high = -1;
  std::size_t digits = 0;
  for (std::size_t position = 0; position < text.size(); ++position) {
    const char c = text[position];
    if (c == ' ') {
      continue;
    }
    const int digit = digit_value(c, 16);
    if (digit < 0) {
      const auto u = static_cast<unsigned char>(c);
      char shown[16];
      if (std::isprint(u) != 0) {
        std::snprintf(shown, sizeof shown, "'%c'", c);
      } else {
        std::snprintf(shown, sizeof shown, "byte 0x%02x", static_cast<unsigned>(u));
      }
      decoded.fault = std::string(shown) + " at position " + std::to_string(position + 1) +
                      " is not a hex digit";
      return decoded;
    }
    ++digits;
    if (high < 0) {
      high = digit;
    } else {
      decoded.bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
      high = -1;
    }
  }
  if (high >= 0) {
    decoded.fault = "odd number of hex digits (" + std::to_string(digits) + ")";
  }
  return decoded;
}

// The bytes of good hex (see decode_hex); nothing on an odd count or a bad digit.
inline std::optional<std::vector<std::uint8_t>> parse_hex(const std::string& text) {
  Decoded_hex decoded = decode_hex(text);
  if (!decoded.fault.empty()) {
    return std::nullopt;
  }
  return std::move(decoded.bytes);
}

inline std::string to_hex(const std::vector<std::uint8_t>& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const auto byte : bytes) {
    text.push_back(digits[byte >> 4U]);
    text.push_back(digits[byte & 0x0FU]);
  }
  return text;
}

// Decimal or 0x-hex number up to `limit`: digits only, no sign, no spaces.
inline std::optional<unsigned long> parse_number(const std::string& text, unsigned long limit) {
  const bool is_hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const int base = is_hex ? 16 : 10;
  const std::size_t first = is_hex ? 2 : 0;
  if (text.size() <= first) {
    return std::nullopt;
  }
  unsigned long value = 0;
  for (std::size_t i = first; i < text.size(); ++i) {
    const int digit = digit_value(text[i], base);
    if (digit < 0) {
      return std::nullopt;
    }
    const auto d = static_cast<unsigned long>(digit);
    if (d > limit || value > (limit - d) / static_cast<unsigned long>(base)) {
      return std::nullopt;
    }
    value = value * static_cast<unsigned long>(base) + d;
  }
  return value;
}

}  // namespace diag::host
