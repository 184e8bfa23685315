#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "drim/com/runtime/generator_version.hpp"
#include "host/plugin.hpp"

namespace {

constexpr const char* usage_text =
    "usage: diag-host [--plugin PATH] list\n"
    "  list   print the generator version and every table entry with the class of its extension\n";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "diag-host: %s\n%s", message.c_str(), usage_text);
  return 2;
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
    std::printf("DID %u 0x%04X %s\n", i + 1U, dids[i],
                class_of(plugin.construct_extension_did(dids[i]), plugin.destroy_extension_did).c_str());
  }
  const std::uint16_t* rids = plugin.get_rid_info(&count);
  for (std::uint16_t i = 0; i < count; ++i) {
    std::printf("RID %u 0x%04X %s\n", i + 1U, rids[i],
                class_of(plugin.construct_extension_rid(rids[i]), plugin.destroy_extension_rid).c_str());
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string plugin_path = diag::host::default_plugin_path();
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--plugin") {
      if (i + 1 >= argc) {
        return usage_error("--plugin needs a path");
      }
      plugin_path = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::printf("%s", usage_text);
      return 0;
    } else if (!words.empty() || arg.rfind("--", 0) == 0) {
      return usage_error("unknown option or argument '" + arg + "'");
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) {
    return usage_error("no command given");
  }
  if (words[0] != "list") {
    return usage_error("unknown command '" + words[0] + "'");
  }
  try {
    diag::host::Plugin plugin(plugin_path);
    return run_list(plugin);
  } catch (const diag::host::Plugin_error& error) {
    std::fprintf(stderr, "diag-host: %s\n", error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "diag-host: %s\n", error.what());
    return 1;
  }
}
