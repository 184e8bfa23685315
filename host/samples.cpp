/*
 * Parses a line-oriented sample file into one map for data identifiers and one for routines. Each
 * line that is neither blank nor starts with # reads "DID|RID <id>" followed by KEY=HEX words,
 * where KEY is "record" or a method number. Any malformed line stops the whole load with a
 * runtime_error reading "path:line: reason".
 */
#include "host/samples.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/hex.hpp"
#include "host/install_layout.hpp"

namespace diag::host {

Samples load_samples(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot read the sample answers " + path);
  }
  Samples samples;
  std::string line;
  // Skipped blank and comment lines still advance the count, so each error names the file's own
  // line number.
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') {
      continue;
    }
    const auto bad = [&](const std::string& why) {
      std::string text = path;
      text.append(":").append(std::to_string(number)).append(": ").append(why);
      return std::runtime_error(text);
    };
    std::istringstream words(line);
    std::string kind;
    std::string id_text;
    words >> kind >> id_text;
    const auto id = parse_number(id_text, 0xFFFF);
    if ((kind != "DID" && kind != "RID") || !id) {
      throw bad("expected DID or RID and an identifier");
    }
    Sample sample;
    for (std::string word; words >> word;) {
      // The first '=' splits the word, so "3=0A0B" gives key "3" and the bytes 0A 0B.
      const auto equals = word.find('=');
      if (equals == std::string::npos) {
        throw bad("expected KEY=HEX, got '" + word + "'");
      }
      const auto bytes = parse_hex(word.substr(equals + 1));
      if (!bytes) {
        throw bad("bad hex in '" + word + "'");
      }
      const std::string key = word.substr(0, equals);
      if (key == "record") {
        sample.record = *bytes;
      } else if (const auto method = parse_number(key, 0xFFFF)) {
        sample.answers[static_cast<std::uint16_t>(*method)] = *bytes;
      } else {
        throw bad("unknown key '" + key + "'");
      }
    }
    auto& table = kind == "DID" ? samples.data_identifiers : samples.routines;
    // A later line for the same kind and identifier replaces the earlier sample; within one line,
    // a repeated key keeps its last value.
    table[static_cast<std::uint16_t>(*id)] = std::move(sample);
  }
  return samples;
}

std::string default_samples_path() {
  return beside_program(DIAG_SAMPLES_IN_PREFIX, DIAG_SAMPLE_ANSWERS_PATH);
}

}  // namespace diag::host
