/*
 * Measures two SOME/IP serialization paths with Google Benchmark. The first writes a four-entry
 * string map, the meta-information that leads a request, into a fresh byte vector. The second
 * decodes a prebuilt payload of 52 length-prefixed 10-byte arrays into a result struct, using the
 * proxy's method-output dispatcher. The struct's DIAG_MEMBERS list gives the decoder its member
 * order.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "binding/method/response.hpp"
#include "binding/someip/members.hpp"
#include "binding/someip/someip.hpp"

namespace {

using namespace drim::com::someip::serialization;

// Writing the meta-information map that leads every request payload.
void BM_SerializeMetaMap(benchmark::State& state) {
  // Four short string pairs, so each iteration costs the writing of the map and its keys and
  // values, not the building of long strings.
  const std::map<std::string, std::string> meta{
      {"client", "tester"},
      {"protocol", "uds"},
      {"session", "extended"},
      {"source_address", "0x0E80"},
  };
  // Each round builds both the vector and the Serializer anew. The vector starts empty every time,
  // so the growth allocations of the payload are part of the measured time.
  for (auto _ : state) {
    std::vector<std::uint8_t> payload;
    Serializer serializer(payload);
    // The same serialization properties are passed for every round, so only the data, not the
    // settings, is measured.
    serializer.serialize(meta, service_serialization_properties);
    benchmark::DoNotOptimize(payload.data());
    // Tells the optimizer that memory may have been read, so the writes into the payload cannot be
    // dropped as unused.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SerializeMetaMap);

// A result of 52 fixed byte arrays of 10 bytes, each behind its length field.
struct Fingerprint_output {
  std::array<std::uint8_t, 10> member_1;
  std::array<std::uint8_t, 10> member_2;
  std::array<std::uint8_t, 10> member_3;
  std::array<std::uint8_t, 10> member_4;
  std::array<std::uint8_t, 10> member_5;
  std::array<std::uint8_t, 10> member_6;
  std::array<std::uint8_t, 10> member_7;
  std::array<std::uint8_t, 10> member_8;
  std::array<std::uint8_t, 10> member_9;
  std::array<std::uint8_t, 10> member_10;
  std::array<std::uint8_t, 10> member_11;
  std::array<std::uint8_t, 10> member_12;
  std::array<std::uint8_t, 10> member_13;
  std::array<std::uint8_t, 10> member_14;
  std::array<std::uint8_t, 10> member_15;
  std::array<std::uint8_t, 10> member_16;
  std::array<std::uint8_t, 10> member_17;
  std::array<std::uint8_t, 10> member_18;
  std::array<std::uint8_t, 10> member_19;
  std::array<std::uint8_t, 10> member_20;
  std::array<std::uint8_t, 10> member_21;
  std::array<std::uint8_t, 10> member_22;
  std::array<std::uint8_t, 10> member_23;
  std::array<std::uint8_t, 10> member_24;
  std::array<std::uint8_t, 10> member_25;
  std::array<std::uint8_t, 10> member_26;
  std::array<std::uint8_t, 10> member_27;
  std::array<std::uint8_t, 10> member_28;
  std::array<std::uint8_t, 10> member_29;
  std::array<std::uint8_t, 10> member_30;
  std::array<std::uint8_t, 10> member_31;
  std::array<std::uint8_t, 10> member_32;
  std::array<std::uint8_t, 10> member_33;
  std::array<std::uint8_t, 10> member_34;
  std::array<std::uint8_t, 10> member_35;
  std::array<std::uint8_t, 10> member_36;
  std::array<std::uint8_t, 10> member_37;
  std::array<std::uint8_t, 10> member_38;
  std::array<std::uint8_t, 10> member_39;
  std::array<std::uint8_t, 10> member_40;
  std::array<std::uint8_t, 10> member_41;
  std::array<std::uint8_t, 10> member_42;
  std::array<std::uint8_t, 10> member_43;
  std::array<std::uint8_t, 10> member_44;
  std::array<std::uint8_t, 10> member_45;
  std::array<std::uint8_t, 10> member_46;
  std::array<std::uint8_t, 10> member_47;
  std::array<std::uint8_t, 10> member_48;
  std::array<std::uint8_t, 10> member_49;
  std::array<std::uint8_t, 10> member_50;
  std::array<std::uint8_t, 10> member_51;
  std::array<std::uint8_t, 10> member_52;
  DIAG_MEMBERS(member_1, member_2, member_3, member_4, member_5, member_6, member_7, member_8,
               member_9, member_10, member_11, member_12, member_13, member_14, member_15,
               member_16, member_17, member_18, member_19, member_20, member_21, member_22,
               member_23, member_24, member_25, member_26, member_27, member_28, member_29,
               member_30, member_31, member_32, member_33, member_34, member_35, member_36,
               member_37, member_38, member_39, member_40, member_41, member_42, member_43,
               member_44, member_45, member_46, member_47, member_48, member_49, member_50,
               member_51, member_52)
};

// Builds the wire form the decoder expects. For each member it writes a four-byte length field
// holding 10, most significant byte first, then ten data bytes.
std::vector<std::uint8_t> fingerprint_payload() {
  std::vector<std::uint8_t> payload;
  for (std::size_t member = 0; member < 52; ++member) {
    payload.insert(payload.end(), {0, 0, 0, 10});
    for (std::size_t k = 0; k < 10; ++k) {
      // The data byte is member + k, so the largest is 51 + 9 = 60, which fits in a byte with no
      // wrap-around.
      payload.push_back(static_cast<std::uint8_t>(member + k));
    }
  }
  return payload;
}

void BM_DecodeFiftyTwoArrays(benchmark::State& state) {
  // 52 members of 4 length bytes plus 10 data bytes each: 52 × 14 = 728.
  const std::vector<std::uint8_t> payload = fingerprint_payload();  // 728 bytes
  for (auto _ : state) {
    Deserializer deserializer(payload);
    // Zero-initialized each round, so every iteration decodes into a fresh struct rather than over
    // the previous result.
    Fingerprint_output output{};
    drim::com::cpp_binding::proxy::Method_output_deserialization_dispatcher<
        Fingerprint_output, false>::deserialize(deserializer, output);
    benchmark::DoNotOptimize(output);
  }
  // Reports throughput as the 728-byte payload times the number of iterations.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(payload.size()));
}
BENCHMARK(BM_DecodeFiftyTwoArrays);

}  // namespace

BENCHMARK_MAIN();
