#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "entry/entry_points.hpp"
#include "foundation/extension.hpp"
#include "host_interface/ara_log.hpp"

// Nothing of the plug-in may run when it is unloaded or when the process
// exits. This program stands between the plug-in and the C++ runtime's exit
// registration: every registration passes through here, and those whose
// function or owner lies inside the plug-in are kept for the test to see.
namespace {

std::mutex registrations_mutex;
std::vector<std::string> plugin_registrations;

bool inside_plugin(const void* address) {
  Dl_info info{};
  if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
    return false;
  }
  return std::string(info.dli_fname).find("libdiag_extension") != std::string::npos;
}

}  // namespace

using Exit_function = void (*)(void*);
using Registration = int (*)(Exit_function, void*, void*);

// NOLINTNEXTLINE(bugprone-reserved-identifier): the C++ runtime's own entry, interposed.
extern "C" int __cxa_atexit(Exit_function function, void* argument, void* owner) {
  if (inside_plugin(reinterpret_cast<const void*>(function)) || inside_plugin(owner)) {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(function), &info);
    std::lock_guard<std::mutex> lock(registrations_mutex);
    plugin_registrations.emplace_back(info.dli_sname != nullptr ? info.dli_sname : "<unnamed>");
  }
  static const auto next = reinterpret_cast<Registration>(dlsym(RTLD_NEXT, "__cxa_atexit"));
  return next != nullptr ? next(function, argument, owner) : -1;
}

namespace {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;

template <typename Fn>
Fn entry(void* library, const char* name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

// Loads the plug-in as the host does, has it find its services, read, start a
// routine, cancel and stop its searches with every level logged, destroys the
// extensions and unloads the plug-in.
TEST(Unload, ThePluginRegistersNothingToRunAtUnloadOrExit) {
  platform::set_pool_mode(platform::Pool_mode::manual);
  platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  platform::set_answer({0, {0x05}});

  void* library = dlopen(DIAG_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
  // NOLINTNEXTLINE(concurrency-mt-unsafe): nothing else loads libraries meanwhile.
  ASSERT_NE(library, nullptr) << dlerror();
  const auto construct_did = entry<Construct_did_fn>(library, "construct_extension_did");
  const auto construct_rid = entry<Construct_rid_fn>(library, "construct_extension_rid");
  const auto destroy_did = entry<Destroy_did_fn>(library, "destroy_extension_did");
  const auto destroy_rid = entry<Destroy_rid_fn>(library, "destroy_extension_rid");
  ASSERT_TRUE(construct_did && construct_rid && destroy_did && destroy_rid);

  const std::string data_service =
      "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus";
  const std::string routine_service =
      "zel::services::diag::r_0300::RoutineService_HvlmResetChargingStatistics";
  ext::Extension_data_identifier* did = construct_did(0x0102);
  ext::Extension_routine_control* rid = construct_rid(0x0300);
  ASSERT_NE(did, nullptr);
  ASSERT_NE(rid, nullptr);
  did->start_find_service("1");
  rid->start_find_service("1");
  platform::report_found(data_service, {platform::make_service_handle(data_service, "1")});
  platform::report_found(routine_service, {platform::make_service_handle(routine_service, "1")});
  platform::run_pending_tasks();

  const std::map<std::string, std::string> meta{{"tester", "1"}};
  std::vector<std::uint8_t> response;
  EXPECT_EQ(did->read(meta, response), drim::dm::types::UDSResponseCodeType::kPositiveResponse);
  EXPECT_EQ(response, std::vector<std::uint8_t>{0x05});
  std::vector<std::uint8_t> request{0x0A, 0x0B, 0x0C};
  std::vector<std::uint8_t> result;
  EXPECT_EQ(rid->start(request, meta, result),
            drim::dm::types::UDSResponseCodeType::kPositiveResponse);
  EXPECT_TRUE(did->cancel(meta));
  EXPECT_TRUE(rid->cancel(meta));
  did->stop_find_service();
  rid->stop_find_service();
  destroy_did(did);
  destroy_rid(rid);
  EXPECT_FALSE(platform::Log_sink::records().empty());

  {
    std::lock_guard<std::mutex> lock(registrations_mutex);
    EXPECT_TRUE(plugin_registrations.empty())
        << "first: " << (plugin_registrations.empty() ? "" : plugin_registrations.front());
  }
  EXPECT_EQ(dlclose(library), 0);
  platform::reset_runtime();
}

}  // namespace
