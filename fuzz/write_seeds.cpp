/*
 * Builds each seed as a byte vector that follows one fuzz target's input layout and writes it as
 * its own file. main gives each generator one subfolder of the corpus root. The first byte of an
 * answer or routine seed is the row's index, so the seeds depend on the order of
 * served_identifiers(). Texts are written as a length byte followed by their bytes, and byte runs
 * are added with append.
 */
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "fuzz/served_extension.hpp"
#include "tests/support/payloads.hpp"

// Writes the seed corpora of the fuzz targets into <folder>/<target>/: the
// sample answer of every served identifier in the input layout of each
// target, and a few answers beside it that take the other paths (other answer
// modes, an application error, a transport error, a cut answer, a short Start
// record, texts that are not UTF-8).
namespace {

using diag::fuzz::Bytes;
using diag::fuzz::Served;
using diag::test::append;
using diag::test::served_identifiers;

// Creates any missing folders first, so each target's folder is made by its first seed. A file of
// the same name is overwritten.
void write(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes) {
  std::filesystem::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// The length is stored in one byte, so only texts shorter than 256 bytes keep their true size. All
// texts written here are short.
void append_text(Bytes& to, const std::string& text) {
  to.push_back(static_cast<std::uint8_t>(text.size()));
  to.insert(to.end(), text.begin(), text.end());
}

// The operation byte of the method whose good answer is the sample.
std::uint8_t result_operation(const Served& row) {
  // operation_of takes the byte modulo 3, so 2 selects request_results and 0 selects
  // read_or_start. A full routine returns its result from request_results, while a data identifier
  // or start-only routine returns it from the first operation.
  return row.facts.kind == diag::test::Kind::routine_full ? 2 : 0;
}

// answer_fuzz: [identifier] [operation | mode << 2] [return code] [host record
// size] [request size] request, payload.
Bytes answer_input(std::size_t index, const Served& row, std::uint8_t mode,
                   std::uint8_t return_code_byte, const Bytes& payload) {
  // The operation sits in the two low bits and the mode above them. For example, a full routine
  // with mode 3 gives 2 | 12 = 14. The request written is the row's sample record, with its size
  // in the byte before it.
  Bytes input{static_cast<std::uint8_t>(index),
              static_cast<std::uint8_t>(result_operation(row) | mode << 2U), return_code_byte, 1,
              static_cast<std::uint8_t>(row.sample.record.size())};
  append(input, row.sample.record);
  append(input, payload);
  return input;
}

void answer_seeds(const std::filesystem::path& folder) {
  const auto& rows = served_identifiers();
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Served& row = rows[index];
    const Bytes& good = row.good_answer;
    write(folder, row.facts.ns + "-good", answer_input(index, row, 0, 0, good));
    // Every row gets a seed with its good answer. Only rows whose index is a multiple of 16 (0,
    // 16, 32 and so on) also get the seven seeds for the other paths.
    if (index % 16 != 0) {
      continue;
    }
    // The cut answer is the good one without its last byte. An empty good answer stays empty.
    Bytes cut = good;
    if (!cut.empty()) {
      cut.pop_back();
    }
    write(folder, row.facts.ns + "-thread", answer_input(index, row, 1, 0, good));
    write(folder, row.facts.ns + "-never-drop", answer_input(index, row, 2, 0, good));
    write(folder, row.facts.ns + "-never-cancel", answer_input(index, row, 3, 0, good));
    write(folder, row.facts.ns + "-dropped", answer_input(index, row, 4, 0, good));
    // This pairs return code byte 2 with a three-byte payload instead of the good answer.
    write(folder, row.facts.ns + "-error", answer_input(index, row, 0, 2, {0x31, 0x22, 0x33}));
    write(folder, row.facts.ns + "-transport", answer_input(index, row, 0, 4, good));
    write(folder, row.facts.ns + "-cut", answer_input(index, row, 0, 0, cut));
  }
}

// routine_record_fuzz: [routine] [operation] [entry count] entries, record.
Bytes routine_input(std::size_t index, std::uint8_t operation, const std::string& key,
                    const std::string& value, const Bytes& record) {
  Bytes input{static_cast<std::uint8_t>(index), operation, 1};
  append_text(input, key);
  append_text(input, value);
  append(input, record);
  return input;
}

void routine_seeds(const std::filesystem::path& folder) {
  // The index counts routines only, so it is a routine's position among the non-data rows, not its
  // place in the whole table.
  std::size_t index = 0;
  for (const Served& row : served_identifiers()) {
    if (row.facts.data()) {
      continue;
    }
    const Bytes& record = row.sample.record;
    write(folder, row.facts.ns + "-start", routine_input(index, 0, "k", "v", record));
    if (row.fixed_length > 0) {
      // This is one byte shorter than the row's fixed length. The sample record must hold at least
      // fixed_length - 1 bytes.
      const Bytes short_record(record.begin(),
                               record.begin() + static_cast<std::ptrdiff_t>(row.fixed_length - 1));
      write(folder, row.facts.ns + "-short", routine_input(index, 0, "k", "v", short_record));
    }
    // Only a full routine calls a method for stop and request_results; method_of reports no call
    // for a start-only routine. These two seeds carry an empty record, and the stop seed's key and
    // value are texts that are not UTF-8.
    if (row.facts.kind == diag::test::Kind::routine_full) {
      write(folder, row.facts.ns + "-results", routine_input(index, 2, "session", "\x03", {}));
      write(folder, row.facts.ns + "-stop", routine_input(index, 1, "\xff\xfe", "\xc3\x28", {}));
    }
    ++index;
  }
}

// codec_fuzz: [case] then the case's bytes.
void codec_seeds(const std::filesystem::path& folder) {
  write(folder, "one-code", {0, 0x31});
  write(folder, "one-code-more", {0, 0x22, 0x33});
  write(folder, "one-code-empty", {0});
  write(folder, "three-code", {1, 0x31, 0x22, 0x33});
  write(folder, "three-code-short", {1, 0x31, 0x22});
  // Case 2 with two entries: k=v, then "session" with an empty value.
  Bytes meta{2, 2};
  append_text(meta, "k");
  append_text(meta, "v");
  append_text(meta, "session");
  append_text(meta, "");
  write(folder, "meta", meta);
  // This needs a non-empty table, since front() on an empty one is undefined.
  const std::string service = served_identifiers().front().facts.interface_name();
  for (const bool literal : {false, true}) {
    // The second byte is the literal flag, 0 or 1. Each pass writes one readable and one broken
    // incident seed.
    Bytes incident{3, static_cast<std::uint8_t>(literal)};
    append_text(incident, service);
    append_text(incident, "1");
    append(incident, {0x00, 0x01, 0x02});
    append_text(incident, "Exception: Read beyond the end of the data buffer");
    // The entry count of the incident, followed by one entry.
    incident.push_back(1);
    append_text(incident, "k");
    append_text(incident, "v");
    write(folder, literal ? "incident-literal" : "incident", incident);
    Bytes broken{3, static_cast<std::uint8_t>(literal)};
    append_text(broken, service + "\xc3");
    append_text(broken, "\xed\xa0\x80");
    append(broken, {0x00, 0x01, 0x00});
    append_text(broken, "\xf4\x90\x80\x80");
    // The broken incident has no entries.
    broken.push_back(0);
    write(folder, literal ? "incident-literal-not-utf8" : "incident-not-utf8", broken);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Anything other than exactly one folder argument prints usage and exits with 2, before any file
  // is written.
  if (argc != 2) {
    std::cerr << "usage: diag_fuzz_seeds <corpus folder>\n";
    return 2;
  }
  const std::filesystem::path root(argv[1]);
  answer_seeds(root / "answer_fuzz");
  routine_seeds(root / "routine_record_fuzz");
  codec_seeds(root / "codec_fuzz");
  return 0;
}
