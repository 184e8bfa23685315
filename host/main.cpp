/*
 * Parses the command line into a plug-in path, a command and a Request, then loads the plug-in.
 * list prints its identifier tables, demo runs every identifier, and the other commands run one
 * request on one identifier. Argument and request faults exit with 2, while plug-in load failures
 * and other exceptions exit with 1. The samples file is read only for commands that run requests.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "host/hex.hpp"
#include "host/plugin.hpp"
#include "host/samples.hpp"
#include "host/session.hpp"
#include "host_interface/generator_version.hpp"

namespace {

using diag::host::Operation;

constexpr const char* usage_text =
    "usage: diag-host [--plugin PATH] list\n"
    "       diag-host [--plugin PATH] read <DID> [options]\n"
    "       diag-host [--plugin PATH] start|stop|results <RID> [--record HEX] [options]\n"
    "       diag-host [--plugin PATH] demo\n"
    "options:\n"
    "  --instance TEXT        instance to look for (default 1)\n"
    "  --meta KEY=VALUE       request meta-information entry (repeatable)\n"
    "  --answer CODE[:HEX]    the service answers every call with this return code and payload\n"
    "                         (default: the identifier's sample answer)\n"
    "  --no-service           the finder reports an empty list\n"
    "  --no-answer            the service never answers; cancel after --cancel-after-ms\n"
    "  --cancel-after-ms N    0 to 600000, default 50\n"
    "  --log LEVEL            off, fatal, error, warn, info, debug (default), verbose\n";

// A separate type, so main prints the usage text with these faults and exits with 2.
class Usage_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::optional<ara::log::LogLevel> parse_level(const std::string& word) {
  // The position of a word in names is cast to LogLevel. For example, "warn" gives 3 and "verbose"
  // gives 6.
  const char* names[] = {"off", "fatal", "error", "warn", "info", "debug", "verbose"};
  for (std::uint8_t level = 0; level < 7; ++level) {
    if (word == names[level]) {
      return static_cast<ara::log::LogLevel>(level);
    }
  }
  return std::nullopt;
}

struct Command_line {
  // This is replaced when --plugin is given.
  std::string plugin_path = diag::host::default_plugin_path();
  std::string command;
  diag::host::Request request;
};

// An argument as a message shows it: a long one is cut, so that a huge
// argument does not flood the terminal, and a control byte shows as '?'.
std::string shown(const std::string& text) {
  // A 50-character argument shows as its first 40 characters, then "...' (50 characters)". The
  // count is of the full text.
  constexpr std::size_t limit = 40;
  std::string quoted = "'" + text.substr(0, limit);
  std::replace_if(
      quoted.begin(), quoted.end(),
      [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }, '?');
  if (text.size() <= limit) {
    return quoted + "'";
  }
  return quoted + "...' (" + std::to_string(text.size()) + " characters)";
}

// rfind starting at position 0 can only match at the start, so this is a prefix test. A single
// "-x" counts as a word.
bool starts_with_dashes(const std::string& text) { return text.rfind("--", 0) == 0; }

constexpr unsigned long max_cancel_after_ms = 600000;

// Options may appear anywhere among the words, and each option is checked as it is met. The
// command, the number of words, which options fit the command, and the --answer and --no-answer
// conflict are checked only after all arguments are read. Every fault throws Usage_error with the
// first problem found.
Command_line parse(int argc, char** argv) {
  static const char* const known_options[] = {"--plugin",     "--instance",  "--meta",
                                              "--answer",     "--record",    "--log",
                                              "--no-service", "--no-answer", "--cancel-after-ms"};
  Command_line line;
  std::vector<std::string> words;
  std::vector<std::string> given;  // every option once; only --meta repeats
  std::vector<std::string> arguments(argv + 1, argv + argc);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (!starts_with_dashes(arg)) {
      words.push_back(arg);
      continue;
    }
    if (std::find(std::begin(known_options), std::end(known_options), arg) ==
        std::end(known_options)) {
      throw Usage_error("unknown option " + shown(arg));
    }
    // --meta may repeat, but a repeated key is rejected further down.
    if (arg != "--meta" && std::find(given.begin(), given.end(), arg) != given.end()) {
      throw Usage_error(arg + " given twice");
    }
    given.push_back(arg);
    // An option's value never starts with "--": that is the next option, and
    // the value was forgotten.
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) {
        throw Usage_error(arg + " needs a value");
      }
      if (starts_with_dashes(arguments[i + 1])) {
        throw Usage_error(arg + " needs a value, got the option " + shown(arguments[i + 1]));
      }
      // Moving i past the value keeps it from being taken as a command word. For example,
      // "--instance 2 read 5" leaves the words "read" and "5".
      return arguments[++i];
    };
    auto& request = line.request;
    if (arg == "--plugin") {
      line.plugin_path = value();
      // value() accepts an empty argument, since it does not start with "--", so an empty path is
      // rejected here.
      if (line.plugin_path.empty()) {
        throw Usage_error("--plugin needs a path");
      }
    } else if (arg == "--instance") {
      request.instance = value();
    } else if (arg == "--meta") {
      const std::string& entry = value();
      const auto equals = entry.find('=');
      // An empty key is rejected, but an empty value is allowed: "k=" maps k to "".
      if (equals == std::string::npos || equals == 0) {
        throw Usage_error("--meta needs KEY=VALUE, got " + shown(entry));
      }
      const auto inserted =
          request.meta_info.emplace(entry.substr(0, equals), entry.substr(equals + 1)).second;
      // emplace keeps the first value of a key, and the second one raises the error.
      if (!inserted) {
        throw Usage_error("--meta key " + shown(entry.substr(0, equals)) + " given twice");
      }
    } else if (arg == "--answer") {
      const std::string& text = value();
      const auto colon = text.find(':');
      // Without a colon, substr takes the whole text as the code. "0x31:22 33" gives code 0x31
      // with payload 31 22… no: code 0x31 with payload bytes 0x22 0x33, while "7" gives code 7
      // with no payload.
      const auto code = diag::host::parse_number(text.substr(0, colon), 0xFF);
      if (!code) {
        throw Usage_error("bad --answer " + shown(text) +
                          ": the code is a number from 0 to 255 (decimal or 0x-hex)");
      }
      // With no colon, the payload is an empty Decoded_hex with no fault. "5:" decodes an empty
      // string, which is also empty with no fault.
      auto payload = colon == std::string::npos ? diag::host::Decoded_hex{}
                                                : diag::host::decode_hex(text.substr(colon + 1));
      if (!payload.fault.empty()) {
        throw Usage_error("bad --answer " + shown(text) + ": " + payload.fault);
      }
      request.answer =
          diag::host::Answer_option{static_cast<std::uint8_t>(*code), std::move(payload.bytes)};
    } else if (arg == "--record") {
      const std::string& text = value();
      auto record = diag::host::decode_hex(text);
      if (!record.fault.empty()) {
        throw Usage_error("bad --record " + shown(text) + ": " + record.fault);
      }
      request.record = std::move(record.bytes);
    } else if (arg == "--no-service") {
      request.no_service = true;
    } else if (arg == "--no-answer") {
      request.no_answer = true;
    } else if (arg == "--cancel-after-ms") {
      const std::string& text = value();
      // parse_number rejects any value above the limit before it could overflow, so the cast below
      // keeps the value whole.
      const auto ms = diag::host::parse_number(text, max_cancel_after_ms);
      if (!ms) {
        throw Usage_error("bad --cancel-after-ms " + shown(text) + ": a number from 0 to " +
                          std::to_string(max_cancel_after_ms));
      }
      request.cancel_after_ms = static_cast<unsigned>(*ms);
    } else {  // --log
      const std::string& text = value();
      const auto level = parse_level(text);
      if (!level) {
        throw Usage_error("unknown log level " + shown(text) +
                          " (off, fatal, error, warn, info, debug, verbose)");
      }
      request.log_level = *level;
    }
  }
  if (words.empty()) {
    throw Usage_error("no command given");
  }
  line.command = words[0];
  const bool takes_id = line.command == "read" || line.command == "start" ||
                        line.command == "stop" || line.command == "results";
  if (line.command != "list" && line.command != "demo" && !takes_id) {
    throw Usage_error("unknown command " + shown(line.command));
  }
  const std::size_t expected_words = takes_id ? 2 : 1;
  if (words.size() < expected_words) {
    throw Usage_error(line.command + " needs one identifier");
  }
  if (words.size() > expected_words) {
    throw Usage_error("unexpected argument " + shown(words[expected_words]));
  }
  // list and demo take only --plugin; read takes everything but --record.
  for (const std::string& option : given) {
    // --plugin fits every command. The other options need a command that takes an identifier, and
    // --record does not fit read. For example, "list --log info" is rejected.
    if (option != "--plugin" && (!takes_id || (option == "--record" && line.command == "read"))) {
      throw Usage_error(option + " does not apply to " + line.command);
    }
  }
  if (line.request.answer && line.request.no_answer) {
    throw Usage_error("--answer and --no-answer exclude each other");
  }
  if (takes_id) {
    // The identifier is checked against the plug-in's tables only later, in run_one.
    const auto id = diag::host::parse_number(words[1], 0xFFFF);
    if (!id) {
      throw Usage_error("bad identifier " + shown(words[1]) +
                        ": a number from 0 to 0xFFFF (decimal or 0x-hex)");
    }
    line.request.id = static_cast<std::uint16_t>(*id);
    // This runs only for the four commands that take an identifier, so the final branch means
    // "results".
    line.request.operation = line.command == "read"    ? Operation::read
                             : line.command == "start" ? Operation::start
                             : line.command == "stop"  ? Operation::stop
                                                       : Operation::results;
  }
  return line;
}

bool in_table(const diag::host::Plugin& plugin, bool data, std::uint16_t id) {
  std::uint16_t count = 0;
  // The getter writes the table length into count. The search is linear over that many entries.
  const std::uint16_t* table = data ? plugin.get_did_info(&count) : plugin.get_rid_info(&count);
  return std::find(table, table + count, id) != table + count;
}

// The class of the extension an owner holds, or "-" for none.
template <typename Owned>
std::string class_of(const Owned& extension) {
  // An empty owner gives "-", which happens when the factory built no extension for an identifier.
  return extension ? diag::host::dynamic_type_name(*extension) : std::string("-");
}

int run_list(const diag::host::Plugin& plugin) {
  const char* version = drim::com::runtime::generator_version;
  // generator_version may be null, and then "-" is printed.
  std::printf("generator_version %s\n", version != nullptr ? version : "-");
  std::uint16_t count = 0;
  const std::uint16_t* dids = plugin.get_did_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::printf("DID %u 0x%04X %s\n", i + 1U, dids[i],
                class_of(plugin.construct_did(dids[i])).c_str());
  }
  // count is written again, now with the number of routines.
  const std::uint16_t* rids = plugin.get_rid_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::printf("RID %u 0x%04X %s\n", i + 1U, rids[i],
                class_of(plugin.construct_rid(rids[i])).c_str());
  }
  return 0;
}

std::string service_name_of(const std::string& extension_class) {
  // When there is no ':', npos + 1 wraps to 0 and the whole name is kept. For example,
  // "a::speed_extension" gives "speed". A name that is exactly "_extension" is left as it is.
  std::string name = extension_class.substr(extension_class.rfind(':') + 1);
  const std::string suffix = "_extension";
  if (name.size() > suffix.size() &&
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
    name.resize(name.size() - suffix.size());
  }
  return name;
}

std::string record_text(const std::vector<std::uint8_t>& record) {
  return record.empty() ? "-" : diag::host::to_hex(record);
}

int run_one(const diag::host::Plugin& plugin, const diag::host::Samples& samples,
            const diag::host::Request& request) {
  const bool data = request.operation == Operation::read;
  // A read is looked up in the DID table and every other operation in the RID table. An unknown
  // identifier exits with 2 and runs nothing.
  if (!in_table(plugin, data, request.id)) {
    std::fprintf(stderr, "diag-host: 0x%04X is not a %s of the plug-in\n", request.id,
                 data ? "data identifier" : "routine");
    return 2;
  }
  const auto outcome = diag::host::run_request(plugin, samples, request);
  std::printf("RESULT 0x%02x %s\n", outcome.code, record_text(outcome.record).c_str());
  return 0;
}

int run_demo(const diag::host::Plugin& plugin, const diag::host::Samples& samples) {
  // served counts printed lines only; a request that throws Request_error is left out of both
  // totals.
  unsigned served = 0;
  unsigned positive = 0;
  const auto line = [&](const char* kind, std::uint16_t id, const char* step,
                        const diag::host::Outcome& outcome) {
    std::printf("%s 0x%04X %-8s %s 0x%02x %s\n", kind, id, step,
                service_name_of(outcome.extension_class).c_str(), outcome.code,
                record_text(outcome.record).c_str());
    ++served;
    positive += outcome.code == 0 ? 1U : 0U;
  };
  std::uint16_t count = 0;
  const std::uint16_t* dids = plugin.get_did_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    diag::host::Request request;
    request.id = dids[i];
    request.print = false;
    try {
      line("DID", request.id, "read", diag::host::run_request(plugin, samples, request));
    } catch (const diag::host::Request_error&) {
    }
  }
  const std::uint16_t* rids = plugin.get_rid_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    // Each routine gets a start and then a results request.
    for (const Operation operation : {Operation::start, Operation::results}) {
      diag::host::Request request;
      request.id = rids[i];
      request.operation = operation;
      request.print = false;
      try {
        line("RID", request.id, operation == Operation::start ? "start" : "results",
             diag::host::run_request(plugin, samples, request));
      } catch (const diag::host::Request_error&) {
        // When start fails, results is not tried for that routine.
        break;
      }
    }
  }
  std::printf("demo: %u requests, %u positive, %u negative\n", served, positive, served - positive);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Command_line line;
  try {
    line = parse(argc, argv);
  } catch (const Usage_error& error) {
    // The usage text follows the message, and nothing is loaded.
    std::fprintf(stderr, "diag-host: %s\n%s", error.what(), usage_text);
    return 2;
  }
  try {
    // The plug-in is loaded before the samples, so list works even when the samples cannot be
    // read.
    diag::host::Plugin plugin(line.plugin_path);
    if (line.command == "list") {
      return run_list(plugin);
    }
    const auto samples = diag::host::load_samples(diag::host::default_samples_path());
    if (line.command == "demo") {
      return run_demo(plugin, samples);
    }
    return run_one(plugin, samples, line.request);
  } catch (const diag::host::Plugin_error& error) {
    std::fprintf(stderr, "diag-host: %s\n", error.what());
    return 1;
  } catch (const diag::host::Request_error& error) {
    std::fprintf(stderr, "diag-host: %s\n", error.what());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "diag-host: %s\n", error.what());
    return 1;
  }
}
