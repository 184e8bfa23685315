#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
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
    "  --cancel-after-ms N    default 50\n"
    "  --log LEVEL            off, fatal, error, warn, info, debug (default), verbose\n";

class Usage_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::optional<ara::log::LogLevel> parse_level(const std::string& word) {
  const char* names[] = {"off", "fatal", "error", "warn", "info", "debug", "verbose"};
  for (std::uint8_t level = 0; level < 7; ++level) {
    if (word == names[level]) {
      return static_cast<ara::log::LogLevel>(level);
    }
  }
  return std::nullopt;
}

struct Command_line {
  std::string plugin_path = diag::host::default_plugin_path();
  std::string command;
  diag::host::Request request;
};

Command_line parse(int argc, char** argv) {
  Command_line line;
  std::vector<std::string> words;
  std::vector<std::string> arguments(argv + 1, argv + argc);
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    const auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) {
        throw Usage_error(arg + " needs a value");
      }
      return arguments[++i];
    };
    auto& request = line.request;
    if (arg == "--plugin") {
      line.plugin_path = value();
    } else if (arg == "--instance") {
      request.instance = value();
    } else if (arg == "--meta") {
      const std::string& entry = value();
      const auto equals = entry.find('=');
      if (equals == std::string::npos) {
        throw Usage_error("--meta needs KEY=VALUE");
      }
      request.meta_info[entry.substr(0, equals)] = entry.substr(equals + 1);
    } else if (arg == "--answer") {
      const std::string& text = value();
      const auto colon = text.find(':');
      const auto code = diag::host::parse_number(text.substr(0, colon), 0xFF);
      const auto payload =
          colon == std::string::npos
              ? std::optional<std::vector<std::uint8_t>>(std::vector<std::uint8_t>{})
              : diag::host::parse_hex(text.substr(colon + 1));
      if (!code || !payload) {
        throw Usage_error("bad --answer '" + text + "'");
      }
      request.answer = diag::host::Answer_option{static_cast<std::uint8_t>(*code), *payload};
    } else if (arg == "--record") {
      const auto record = diag::host::parse_hex(value());
      if (!record) {
        throw Usage_error("bad hex in --record");
      }
      request.record = *record;
    } else if (arg == "--no-service") {
      request.no_service = true;
    } else if (arg == "--no-answer") {
      request.no_answer = true;
    } else if (arg == "--cancel-after-ms") {
      const auto ms = diag::host::parse_number(value(), 600000);
      if (!ms) {
        throw Usage_error("bad --cancel-after-ms");
      }
      request.cancel_after_ms = static_cast<unsigned>(*ms);
    } else if (arg == "--log") {
      const auto level = parse_level(value());
      if (!level) {
        throw Usage_error("unknown log level '" + arguments[i] + "'");
      }
      request.log_level = *level;
    } else if (arg.rfind("--", 0) == 0) {
      throw Usage_error("unknown option '" + arg + "'");
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) {
    throw Usage_error("no command given");
  }
  line.command = words[0];
  const bool takes_id = line.command == "read" || line.command == "start" ||
                        line.command == "stop" || line.command == "results";
  if (line.command != "list" && line.command != "demo" && !takes_id) {
    throw Usage_error("unknown command '" + line.command + "'");
  }
  if (takes_id) {
    if (words.size() != 2) {
      throw Usage_error(line.command + " needs one identifier");
    }
    const auto id = diag::host::parse_number(words[1], 0xFFFF);
    if (!id) {
      throw Usage_error("bad identifier '" + words[1] + "'");
    }
    line.request.id = static_cast<std::uint16_t>(*id);
    line.request.operation = line.command == "read"    ? Operation::read
                             : line.command == "start" ? Operation::start
                             : line.command == "stop"  ? Operation::stop
                                                       : Operation::results;
  } else if (words.size() != 1) {
    throw Usage_error("unexpected argument '" + words[1] + "'");
  }
  return line;
}

bool in_table(const diag::host::Plugin& plugin, bool data, std::uint16_t id) {
  std::uint16_t count = 0;
  const std::uint16_t* table = data ? plugin.get_did_info(&count) : plugin.get_rid_info(&count);
  return std::find(table, table + count, id) != table + count;
}

template <typename Object, typename Destroy>
std::string class_of(Object* object, Destroy destroy) {
  if (object == nullptr) {
    return "-";
  }
  std::string name = diag::host::dynamic_type_name(*object);
  destroy(object);
  return name;
}

int run_list(const diag::host::Plugin& plugin) {
  const char* version = drim::com::runtime::generator_version;
  std::printf("generator_version %s\n", version != nullptr ? version : "-");
  std::uint16_t count = 0;
  const std::uint16_t* dids = plugin.get_did_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::printf(
        "DID %u 0x%04X %s\n", i + 1U, dids[i],
        class_of(plugin.construct_extension_did(dids[i]), plugin.destroy_extension_did).c_str());
  }
  const std::uint16_t* rids = plugin.get_rid_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::printf(
        "RID %u 0x%04X %s\n", i + 1U, rids[i],
        class_of(plugin.construct_extension_rid(rids[i]), plugin.destroy_extension_rid).c_str());
  }
  return 0;
}

std::string service_name_of(const std::string& extension_class) {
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
    for (const Operation operation : {Operation::start, Operation::results}) {
      diag::host::Request request;
      request.id = rids[i];
      request.operation = operation;
      request.print = false;
      try {
        line("RID", request.id, operation == Operation::start ? "start" : "results",
             diag::host::run_request(plugin, samples, request));
      } catch (const diag::host::Request_error&) {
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
    std::fprintf(stderr, "diag-host: %s\n%s", error.what(), usage_text);
    return 2;
  }
  try {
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
