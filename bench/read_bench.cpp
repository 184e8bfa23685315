#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"
#include "diag_platform/runtime_control.hpp"
#include "host_interface/ara_log.hpp"
#include "tests/support/loaded_plugin.hpp"
#include "tests/support/owned_extension.hpp"

// Latency of a data-identifier read over the whole road the host takes: the
// plug-in loaded with dlopen, one extension built and its service found once,
// then read after read. Logging is off (threshold kOff) for every figure here,
// so the figures are those of the call path, not of writing JSON records.
namespace {

namespace platform = diag::platform;
namespace ext = drim::dm::foundation::extension;

const std::string service_name = "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus";

using diag::test::plugin;
using Did_extension = diag::test::Owned_did;

// Fresh runtime, logging off, manual pool; 0x0102 built, found and answering
// with the byte 05 in the given mode.
Did_extension found_basic_settings(platform::Answer_mode mode) {
  platform::reset_runtime();
  platform::set_log_threshold(ara::log::LogLevel::kOff);
  platform::Log_sink::clear();
  platform::set_pool_mode(platform::Pool_mode::manual);
  platform::set_answer_mode(mode);
  platform::set_answer_delay(std::chrono::microseconds(0));
  platform::set_answer({0, {0x05}});
  Did_extension extension = diag::test::owned_did(plugin(), 0x0102);
  extension->start_find_service("1");
  platform::report_found(service_name, {platform::make_service_handle(service_name, "1")});
  platform::run_pending_tasks();
  return extension;
}

void finish(Did_extension extension) {
  extension->stop_find_service();
  extension.reset();
  platform::reset_runtime();
  platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  platform::Log_sink::clear();
}

// Counts the rounds that took longer than half a poll slice: a read that
// missed its answer's wake-up would take a whole 1 ms slice.
class Slow_count {
 public:
  void add(std::chrono::steady_clock::duration took) {
    ++rounds_;
    if (took > std::chrono::microseconds(500)) {
      ++slow_;
    }
  }
  void report(benchmark::State& state) const {
    state.counters["slow_pct"] =
        rounds_ == 0 ? 0.0 : 100.0 * static_cast<double>(slow_) / static_cast<double>(rounds_);
  }

 private:
  std::uint64_t rounds_{0};
  std::uint64_t slow_{0};
};

void read_loop(benchmark::State& state, platform::Answer_mode mode) {
  Did_extension extension = found_basic_settings(mode);
  const ext::Meta_info meta{{"k", "v"}};
  ext::Record response;
  response.reserve(8);
  Slow_count slow;
  const diag::bench::Allocation_scope allocations;
  for (auto _ : state) {
    response.clear();
    const auto begin = std::chrono::steady_clock::now();
    const auto code = extension->read(meta, response);
    slow.add(std::chrono::steady_clock::now() - begin);
    if (code != drim::dm::types::UDSResponseCodeType::kPositiveResponse || response.size() != 1) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(response.data());
  }
  slow.report(state);
  allocations.report(state);
  finish(std::move(extension));
}

// (a) The service answers inside call_method, on the reading thread.
void BM_ReadAnsweredInline(benchmark::State& state) {
  read_loop(state, platform::Answer_mode::inline_answer);
}
BENCHMARK(BM_ReadAnsweredInline)->UseRealTime();

// (b) The host's responder thread answers, with no delay of its own.
void BM_ReadAnsweredFromThread(benchmark::State& state) {
  read_loop(state, platform::Answer_mode::from_thread);
}
BENCHMARK(BM_ReadAnsweredFromThread)->UseRealTime();

// The bare hand-off to compare (b) with: a persistent thread that takes
// promises from a mutex and condition-variable queue and fulfils them, while
// the caller blocks on the future, as the responder thread and the waiting
// read do.
class Promise_fulfiller {
 public:
  Promise_fulfiller() : thread_([this] { work(); }) {}
  Promise_fulfiller(const Promise_fulfiller&) = delete;
  Promise_fulfiller& operator=(const Promise_fulfiller&) = delete;
  ~Promise_fulfiller() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }

  void hand_over(std::promise<std::uint8_t> promise) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(promise));
    }
    wake_.notify_one();
  }

 private:
  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
      if (quit_) {
        return;
      }
      std::promise<std::uint8_t> promise = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      promise.set_value(0x05);
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::promise<std::uint8_t>> queue_;
  bool quit_{false};
  std::thread thread_;
};

void BM_BarePromiseHandOff(benchmark::State& state) {
  Promise_fulfiller fulfiller;
  Slow_count slow;
  for (auto _ : state) {
    const auto begin = std::chrono::steady_clock::now();
    std::promise<std::uint8_t> promise;
    std::future<std::uint8_t> future = promise.get_future();
    fulfiller.hand_over(std::move(promise));
    benchmark::DoNotOptimize(future.get());
    slow.add(std::chrono::steady_clock::now() - begin);
  }
  slow.report(state);
}
BENCHMARK(BM_BarePromiseHandOff)->UseRealTime();

// Reads on several threads at once, each thread reading an extension of its
// own (four one-byte data identifiers, each its own service), answered
// inline with logging off: how the call path and the stand-in's bookkeeping
// scale with the threads. Thread 0 builds the extensions before the timed
// loop and destroys them after it; every thread waits at the loop's start and
// end for all the others.
struct Parallel_did {
  std::uint16_t id;
  const char* service;
};

const std::array<Parallel_did, 4> parallel_dids{{
    {0x0102, "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus"},
    {0x019C, "zel::services::diag::d_019c::DataIdentifier_StatusProductionmode"},
    {0x0261, "zel::services::diag::d_0261::DataIdentifier_OBDDrivingCycleSetOnce"},
    {0xF186, "zel::services::diag::d_f186::DataIdentifier_ActiveDiagnosticSession"},
}};

std::vector<Did_extension> parallel_extensions;

void build_parallel_extensions(std::size_t count) {
  platform::reset_runtime();
  platform::set_log_threshold(ara::log::LogLevel::kOff);
  platform::Log_sink::clear();
  platform::set_pool_mode(platform::Pool_mode::manual);
  platform::set_answer({0, {0x05}});
  for (std::size_t k = 0; k < count; ++k) {
    const Parallel_did& did = parallel_dids.at(k);
    Did_extension extension = diag::test::owned_did(plugin(), did.id);
    extension->start_find_service("1");
    platform::report_found(did.service, {platform::make_service_handle(did.service, "1")});
    platform::run_pending_tasks();
    parallel_extensions.push_back(std::move(extension));
  }
}

void destroy_parallel_extensions() {
  for (auto& extension : parallel_extensions) {
    extension->stop_find_service();
  }
  parallel_extensions.clear();
  platform::reset_runtime();
  platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  platform::Log_sink::clear();
}

void BM_ParallelReadsOwnExtension(benchmark::State& state) {
  const auto threads = static_cast<std::size_t>(state.threads());
  std::optional<diag::bench::Allocation_scope> allocations;
  if (state.thread_index() == 0) {
    build_parallel_extensions(threads);
    allocations.emplace();
  }
  const ext::Meta_info meta{{"k", "v"}};
  ext::Record response;
  response.reserve(8);
  for (auto _ : state) {
    response.clear();
    const auto code =
        parallel_extensions[static_cast<std::size_t>(state.thread_index())]->read(meta, response);
    if (code != drim::dm::types::UDSResponseCodeType::kPositiveResponse || response.size() != 1) {
      state.SkipWithError("read failed");
      break;
    }
    benchmark::DoNotOptimize(response.data());
  }
  state.SetItemsProcessed(state.iterations());
  if (state.thread_index() == 0) {
    allocations->report(state, static_cast<double>(threads));
    destroy_parallel_extensions();
  }
}
BENCHMARK(BM_ParallelReadsOwnExtension)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

// The control for the scaling above: the same threads, each doing a lean
// hand-off of its own (a standard promise satisfied and its future read, one
// shared-state allocation), with nothing shared between the threads but the
// heap. Its ratios show how far this machine lets independent threads scale.
void BM_ParallelControlPromiseHandOff(benchmark::State& state) {
  for (auto _ : state) {
    std::promise<std::uint8_t> promise;
    std::future<std::uint8_t> future = promise.get_future();
    promise.set_value(0x05);
    benchmark::DoNotOptimize(future.get());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParallelControlPromiseHandOff)->Threads(1)->Threads(2)->Threads(4)->UseRealTime();

// Time from cancel to the return of the read it abandons (the service never
// answers). The read waits in 1 ms slices, so this is bounded by the slice.
void BM_CancelToReadReturn(benchmark::State& state) {
  Did_extension extension = found_basic_settings(platform::Answer_mode::never);
  const ext::Meta_info meta;
  for (auto _ : state) {
    std::chrono::steady_clock::time_point returned;
    std::thread reader([&] {
      ext::Record response;
      extension->read(meta, response);
      returned = std::chrono::steady_clock::now();
    });
    platform::wait_for_held_calls(1);
    // Let the read settle into its wait before it is cancelled.
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    const auto cancelled = std::chrono::steady_clock::now();
    extension->cancel(meta);
    reader.join();
    state.SetIterationTime(std::chrono::duration<double>(returned - cancelled).count());
    platform::drop_held_calls();
  }
  finish(std::move(extension));
}
BENCHMARK(BM_CancelToReadReturn)->UseManualTime()->Iterations(200);

// Every served extension built and destroyed once through the entry points.
void BM_ConstructAndDestroyEveryServedExtension(benchmark::State& state) {
  platform::reset_runtime();
  std::uint16_t did_count = 0;
  std::uint16_t rid_count = 0;
  const std::uint16_t* dids = plugin().get_did_info(&did_count);
  const std::uint16_t* rids = plugin().get_rid_info(&rid_count);
  std::int64_t served = 0;
  for (auto _ : state) {
    served = 0;
    for (std::uint16_t i = 0; i < did_count; ++i) {
      if (auto* extension = plugin().construct_extension_did(dids[i])) {
        plugin().destroy_extension_did(extension);
        ++served;
      }
    }
    for (std::uint16_t i = 0; i < rid_count; ++i) {
      if (auto* extension = plugin().construct_extension_rid(rids[i])) {
        plugin().destroy_extension_rid(extension);
        ++served;
      }
    }
  }
  state.counters["served"] = static_cast<double>(served);
  state.SetItemsProcessed(state.iterations() * served);
}
BENCHMARK(BM_ConstructAndDestroyEveryServedExtension);

}  // namespace

BENCHMARK_MAIN();
