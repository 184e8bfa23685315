#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "bench/allocation_counter.hpp"
#include "binding/log/incidents.hpp"
#include "binding/log/log_trace.hpp"
#include "binding/someip/members.hpp"
#include "diag_platform/log_sink.hpp"
#include "diag_platform/loggers.hpp"

// Cost of one method-call response message carrying a large result: 52 members
// of ten bytes each, so the keys also take the sorted order of ten and more.
namespace {

using Bytes = std::array<std::uint8_t, 10>;

struct Large_result {
  Bytes m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
      m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39,
      m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52;
  DIAG_MEMBERS(m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19,
               m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36,
               m37, m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52)
};

Large_result make_result() {
  Large_result result{};
  std::uint8_t next = 0;
  struct Filler {
    std::uint8_t& next;
    void operator()(Bytes& member) {
      for (auto& byte : member) {
        byte = next++;
      }
    }
  } filler{next};
  result.visit(filler);
  return result;
}

drim::com::cpp_binding::log::incidents::Method_call_response_rx response() {
  return {{vesk::com::runtime::Service_id{
               "zel::services::diag::d_0102::DataIdentifier_BasicSettingsStatus"},
           vesk::com::runtime::Instance_id{"1"}},
          1,
          0};
}

// A log target whose write only keeps the text's length: what remains is the
// enabled test, building and dumping, exactly as trace does them.
class Counting_target : public drim::com::log::target::Dlt {
 public:
  using Dlt::Dlt;
  void trace_impl(const std::string& text, ara::log::LogLevel /*level*/) const override {
    written += text.size();
  }
  mutable std::size_t written{0};
};

void BM_response_build_and_dump(benchmark::State& state) {
  diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  const Counting_target target(diag::platform::port_platform_logger());
  const auto incident = response();
  const auto result = make_result();
  const diag::bench::Allocation_scope allocations;
  for (auto _ : state) {
    target.trace(incident, result);
  }
  allocations.report(state);
  benchmark::DoNotOptimize(target.written);
  state.counters["bytes"] =
      static_cast<double>(target.written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_response_build_and_dump);

// The same through the platform logger into the log sink, emptied every 1024
// messages so it does not grow without bound.
void BM_response_build_dump_and_write(benchmark::State& state) {
  diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  diag::platform::Log_sink::clear();
  const auto& target = *diag::platform::port_logger().target;
  const auto incident = response();
  const auto result = make_result();
  std::size_t count = 0;
  const diag::bench::Allocation_scope allocations;
  for (auto _ : state) {
    target.trace(incident, result);
    if (++count % 1024 == 0) {
      diag::platform::Log_sink::clear();
    }
  }
  allocations.report(state);
  diag::platform::Log_sink::clear();
}
BENCHMARK(BM_response_build_dump_and_write);

// A message without extra data, the most frequent kind: the record alone.
void BM_cancelled_build_and_dump(benchmark::State& state) {
  diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
  const Counting_target target(diag::platform::port_platform_logger());
  const drim::com::cpp_binding::log::incidents::Method_call_request_cancelled incident{
      response().service_info, 1};
  const diag::bench::Allocation_scope allocations;
  for (auto _ : state) {
    target.trace(incident);
  }
  allocations.report(state);
  benchmark::DoNotOptimize(target.written);
  state.counters["bytes"] =
      static_cast<double>(target.written) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_cancelled_build_and_dump);

// A level that is off: one enabled test and nothing else.
void BM_response_disabled(benchmark::State& state) {
  diag::platform::set_log_threshold(ara::log::LogLevel::kInfo);
  const auto& target = *diag::platform::port_logger().target;
  const auto incident = response();
  const auto result = make_result();
  for (auto _ : state) {
    target.trace(incident, result);
  }
  diag::platform::set_log_threshold(ara::log::LogLevel::kVerbose);
}
BENCHMARK(BM_response_disabled);

}  // namespace

BENCHMARK_MAIN();
