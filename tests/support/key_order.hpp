#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// The order in which a JSON object's positioned keys ("1_uint8", "10_array",
// ...) are written: by the bytes of their text, so "10_" to "19_" come before
// "1_", and "2_" follows "29_".
namespace diag::test {

// The numbers of the positioned keys of a JSON object text, in written order.
inline std::vector<int> key_positions(const std::string& text) {
  std::vector<int> positions;
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at + 1)) {
    const std::size_t end = text.find('"', at + 1);
    if (end == std::string::npos) {
      break;
    }
    if (end + 1 < text.size() && text[end + 1] == ':') {
      positions.push_back(std::stoi(text.substr(at + 1, end - at - 1)));
    }
    at = end;
  }
  return positions;
}

// Positions 1 to count in the order their keys are written.
inline std::vector<int> written_key_order(int count) {
  std::vector<int> positions;
  for (int k = 1; k <= count; ++k) {
    positions.push_back(k);
  }
  std::sort(positions.begin(), positions.end(),
            [](int a, int b) { return std::to_string(a) + "_" < std::to_string(b) + "_"; });
  return positions;
}

}  // namespace diag::test
