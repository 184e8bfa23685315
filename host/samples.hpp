#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace diag::host {

// The good answer of one served identifier: the request record a routine is
// started with and the payload each method answers with.
struct Sample {
  std::vector<std::uint8_t> record;
  std::map<std::uint16_t, std::vector<std::uint8_t>> answers;
};

struct Samples {
  std::map<std::uint16_t, Sample> data_identifiers;
  std::map<std::uint16_t, Sample> routines;
};

// Reads the sample file; throws std::runtime_error naming the bad line.
Samples load_samples(const std::string& path);

// The sample answers in share/diag_extension/ beside the program's bin/ folder.
std::string default_samples_path();

}  // namespace diag::host
