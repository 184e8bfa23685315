/*
 * Fuzzes the plug-in's byte-facing codecs, with the first input byte choosing one of four cases.
 * Input hands out bytes and texts front to back, so short inputs still drive every case with zeros
 * and empty texts. Each case builds a value with the library, writes or dumps it, and compares the
 * result with an expectation built on its own: payload bytes, the test helper's map payload, or an
 * nlohmann::json tree. valid_utf8 decides beforehand whether an incident should dump as JSON or as
 * the library's error text. Any mismatch goes to violated, which aborts so the fuzzer keeps the
 * input.
 */
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "binding/log/incidents.hpp"
#include "binding/log/log_message.hpp"
#include "binding/someip/someip.hpp"
#include "foundation/kinds/routine_full.hpp"
#include "tests/support/payloads.hpp"

// The pieces of the plug-in that take bytes from outside without a service
// around them: the one-code and three-code application errors built from an
// error payload, the meta-information map as a request writes it, and the JSON
// text of an incident carrying arbitrary texts (invalid UTF-8 included).
//
// Input: [case] then the case's bytes.
namespace {

using Bytes = std::vector<std::uint8_t>;
namespace serialization = drim::com::someip::serialization;
namespace incidents = drim::com::cpp_binding::log::incidents;

// The text goes to stderr and is flushed before abort, so it is not lost.
[[noreturn]] void violated(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::fflush(stderr);
  std::abort();
}

void check(bool holds, const char* what) {
  if (!holds) {
    violated(what);
  }
}

// The text must match what() exactly, since error_case compares the two with strcmp.
class One_code : public drim::com::cpp_binding::One_code_error<One_code> {
 public:
  using Service_failed::Service_failed;
  static constexpr const char* text = "Fuzzed::UDSServiceFailed::2";
};

class Three_code : public drim::com::cpp_binding::Three_code_error<Three_code> {
 public:
  using Service_failed::Service_failed;
  static constexpr const char* text = "Fuzzed::UDSServiceFailed::2";
};

// Reads the input front to back; past its end every byte is 0 and every text empty.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // Once past the end, every byte is 0; an empty input therefore picks case 0, an empty payload.
  std::uint8_t byte() { return position_ < size_ ? data_[position_++] : 0; }
  std::string text(std::size_t count) {
    // position_ never passes size_, so the subtraction cannot wrap; with size 10, position 8 and
    // count 5, two bytes are taken.
    const std::size_t taken = count < size_ - position_ ? count : size_ - position_;
    std::string out(reinterpret_cast<const char*>(data_ + position_), taken);
    position_ += taken;
    return out;
  }
  std::string rest() { return text(size_ - position_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_{0};
};

std::map<std::string, std::string> meta_of(Input& input) {
  std::map<std::string, std::string> meta;
  // This reads up to four entries; emplace keeps the first value of a repeated key, so the map may
  // hold fewer entries.
  for (std::size_t entries = input.byte() % 5U; entries > 0; --entries) {
    std::string key = input.text(input.byte() % 24U);
    meta.emplace(std::move(key), input.text(input.byte() % 24U));
  }
  return meta;
}

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool valid_utf8(const std::string& text) {
  std::size_t k = 0;
  while (k < text.size()) {
    const auto lead = static_cast<unsigned char>(text[k]);
    std::size_t follow = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead < 0x80) {
      ++k;
      continue;
    }
    // Leads C0 and C1 would only start overlong two-byte forms, so they are rejected.
    if (lead >= 0xC2 && lead <= 0xDF) {
      follow = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      follow = 2;
      // After E0 the next byte must be at least A0, which excludes overlong forms; after ED it
      // must be at most 9F, which excludes surrogates.
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      follow = 3;
      // After F0 the next byte must be at least 90; after F4 it must be at most 8F, which keeps
      // the value at or below U+10FFFF.
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
      return false;
    }
    // The last byte of the sequence is at k + follow, so a lone C3 at the end of a text fails
    // here.
    if (k + follow >= text.size()) {
      return false;
    }
    for (std::size_t n = 1; n <= follow; ++n) {
      const auto next = static_cast<unsigned char>(text[k + n]);
      // Only the first continuation byte has the narrowed range; the others are always 80 to BF.
      const unsigned first_low = n == 1 ? low : 0x80;
      const unsigned first_high = n == 1 ? high : 0xBF;
      if (next < first_low || next > first_high) {
        return false;
      }
    }
    k += follow + 1;
  }
  return true;
}

bool valid_utf8(const std::map<std::string, std::string>& meta) {
  for (const auto& [key, value] : meta) {
    if (!valid_utf8(key) || !valid_utf8(value)) {
      return false;
    }
  }
  return true;
}

// The error payload: the code bytes, the rest ignored; too short is out_of_range.
template <typename Error>
void error_case(const std::string& payload_text, std::size_t codes) {
  const Bytes payload(payload_text.begin(), payload_text.end());
  // The leading marker byte shows that the error appends to the buffer and leaves what was already
  // there.
  Bytes written{0xEE};
  try {
    const Error error(payload);
    check(payload.size() >= codes, "an error was built from a payload too short for its codes");
    check(std::strcmp(error.what(), Error::text) == 0, "the error's text is not its class's");
    check(error.error() == 2, "the error's number is not 2");
    serialization::Serializer serializer(written);
    error.serialize(serializer);
  } catch (const std::out_of_range&) {
    check(payload.size() < codes, "a payload long enough for the codes was refused");
    return;
  }
  Bytes expected{0xEE};
  // Three_code built from 01 02 03 04 must write EE 01 02 03; bytes after the codes are ignored.
  expected.insert(expected.end(), payload.begin(),
                  payload.begin() + static_cast<std::ptrdiff_t>(codes));
  check(written == expected, "the error writes other bytes than the codes it was built from");
}

void meta_case(Input& input) {
  const auto meta = meta_of(input);
  Bytes written{0xEE, 0xEF};
  serialization::Serializer serializer(written);
  serializer.serialize(meta, serialization::service_serialization_properties);
  Bytes expected{0xEE, 0xEF};
  // The expectation comes from the test helper and not from the serializer under test.
  diag::test::append(expected, diag::test::map_payload(meta));
  check(written == expected, "the meta-information map is not written as the wire has it");
}

void incident_case(Input& input) {
  const bool literal = (input.byte() & 1U) != 0;
  const std::string service = input.text(input.byte() % 48U);
  const std::string instance = input.text(input.byte() % 16U);
  const std::uint8_t method_high = input.byte();
  // The method id is read high byte first, so 12 then 34 gives 0x1234.
  const auto method_id = static_cast<std::uint16_t>(method_high << 8U | input.byte());
  const std::uint8_t error_code = input.byte();
  const std::string text = input.text(input.byte() % 48U);
  const auto meta = meta_of(input);

  nlohmann::json expected;
  std::string dumped;
  bool valid = valid_utf8(text) && valid_utf8(meta);
  if (literal) {
    // The text is written up to its first NUL.
    const std::string shown = service.substr(0, service.find('\0'));
    // Only the part before the first NUL of the literal service reaches the dump, so only that
    // part decides validity.
    valid = valid && valid_utf8(shown) && valid_utf8(instance);
    // The length counts the terminating NUL of c_str.
    drim::com::log::Message message(ara::com::log::incidents::Find_service_start{
        {service.size() + 1, service.c_str()}, {instance}});
    message.add(text);
    message.add(meta);
    dumped = message.dump();
    expected["1_incident"] = {{"1_id", "Find_service_start"},
                              {"2_service_id", {{"1_id", "Service_id"}, {"2_char const*", shown}}},
                              {"3_instance_id", {{"1_id", "Instance_id"}, {"2_string", instance}}}};
  } else {
    valid = valid && valid_utf8(service) && valid_utf8(instance);
    drim::com::log::Message message(
        incidents::Method_call_response_rx{{{service}, {instance}}, method_id, error_code});
    message.add(text);
    message.add(meta);
    dumped = message.dump();
    expected["1_incident"] = {{"1_id", "Method_call_response_rx"},
                              {"2_service_id", {{"1_id", "Service_id"}, {"string", service}}},
                              {"3_instance_id", {{"1_id", "Instance_id"}, {"2_string", instance}}},
                              {"4_method_id", method_id},
                              {"5_error_code", error_code}};
  }
  if (!valid) {
    // A prefix test: the dumped text must begin with the library's error text.
    check(dumped.rfind("[json.exception.type_error.316]", 0) == 0,
          "a text that is not UTF-8 did not give the dump's error text");
    return;
  }
  // The data part is built only for valid input, because there the texts must appear unchanged.
  expected["2_data"] = {{"1_string", text}, {"2_map", meta}};
  nlohmann::json parsed;
  try {
    // Text that does not parse as JSON is a failure here, not an input to skip.
    parsed = nlohmann::json::parse(dumped);
  } catch (const nlohmann::json::exception&) {
    violated("the incident's text is not JSON");
  }
  // The trees are compared structurally, so key order in the dumped text does not matter.
  check(parsed == expected, "the incident's JSON does not hold what it was given");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(data, size);
  // Case numbers 3 and above all go to the incident case.
  switch (input.byte() % 4U) {
    case 0:
      error_case<One_code>(input.rest(), 1);
      break;
    case 1:
      error_case<Three_code>(input.rest(), 3);
      break;
    case 2:
      meta_case(input);
      break;
    default:
      incident_case(input);
      break;
  }
  return 0;
}
