// CRC-32 of one 64 MiB buffer: ours against zlib's crc32, which it must match in speed at least,
// and against libdeflate's, the fastest we know of.

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/crc32.h"

namespace {

const std::vector<uint8_t>& buffer() {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d(64u << 20);
    std::mt19937 random(1);
    for (auto& b : d) b = uint8_t(random());
    return d;
  }();
  return data;
}

void BM_Crc32_Ours(benchmark::State& state) {
  const auto& d = buffer();
  for (auto _ : state) benchmark::DoNotOptimize(ovra::crc32(d.data(), d.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void BM_Crc32_Zlib(benchmark::State& state) {
  const auto& d = buffer();
  for (auto _ : state) benchmark::DoNotOptimize(::crc32(0, d.data(), uInt(d.size())));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void BM_Crc32_Libdeflate(benchmark::State& state) {
  const auto& d = buffer();
  for (auto _ : state) benchmark::DoNotOptimize(libdeflate_crc32(0, d.data(), d.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

BENCHMARK(BM_Crc32_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Zlib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc32_Libdeflate)->Unit(benchmark::kMillisecond);
const bool registered =
    ovra::bench::registerRatio("crc32 64 MiB (zlib / ours)", "BM_Crc32_Ours", "BM_Crc32_Zlib") &&
    ovra::bench::registerRatio("crc32 64 MiB (libdeflate / ours)", "BM_Crc32_Ours", "BM_Crc32_Libdeflate");

}  // namespace
