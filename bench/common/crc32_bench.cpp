// CRC-32 of a 256 KiB buffer summed again and again (it stays in the cache: the kernel's own
// speed) and of a 64 MiB one (main memory). Ours against libdeflate's, the fastest we know of
// (goal: twice its speed on 256 KiB), against zlib's, and at 64 MiB against a plain wide read
// loop over the same bytes, the most memory lets one core read (goal: 90% of it).

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/cpu_features.h"
#include "common/crc32.h"
#include "common/crc32_kernels.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// The ratios registered at the end spell these sizes out in benchmark names, 256 << 10 as 262144
// and 64 << 20 as 67108864, so a change here must be made there too.
constexpr int64_t kCacheBytes = 256 << 10;
constexpr int64_t kMemoryBytes = 64 << 20;

// Both buffers are built on the first call and shared from then on. The fixed seed gives the same
// bytes in each run. A size other than kCacheBytes gets the 64 MiB buffer, whatever was asked.
const std::vector<uint8_t>& buffer(int64_t size) {
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> d(kMemoryBytes);
    std::mt19937 random(1);
    for (auto& b : d) b = uint8_t(random());
    return d;
  }();
  static const std::vector<uint8_t> small(data.begin(), data.begin() + kCacheBytes);
  return size == kCacheBytes ? small : data;
}

// The buffer is fetched before the timed loop, so filling it is not measured. DoNotOptimize keeps
// the compiler from dropping a sum nobody reads.
template <typename Sum>
void run(benchmark::State& state, Sum sum) {
  const std::vector<uint8_t>& d = buffer(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(sum(d.data(), d.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.size()));
}

void BM_Crc32_Ours(benchmark::State& state) {
  run(state, [](const uint8_t* p, size_t n) { return ovra::crc32(p, n); });
}
void BM_Crc32_Libdeflate(benchmark::State& state) {
  run(state, [](const uint8_t* p, size_t n) { return libdeflate_crc32(0, p, n); });
}
void BM_Crc32_Zlib(benchmark::State& state) {
  // zlib takes the length as uInt, which 64 MiB fits.
  run(state, [](const uint8_t* p, size_t n) { return ::crc32(0, p, uInt(n)); });
}

// Each kernel this processor runs, for comparison (the dispatch runs the last).
const bool kernelsRegistered = [] {
  // The benchmark gets its own copy of k.update, because k ends with this loop and the benchmark
  // runs only later, from main.
  for (const ovra::detail::Crc32Kernel& k : ovra::detail::crc32Kernels())
    benchmark::RegisterBenchmark((std::string("BM_Crc32_Kernel_") + k.name).c_str(),
                                 [update = k.update](benchmark::State& state) {
                                   run(state, [&](const uint8_t* p, size_t n) {
                                     return update(0, p, n);
                                   });
                                 })
        ->Arg(kCacheBytes)
        ->Arg(kMemoryBytes)
        ->Unit(benchmark::kMicrosecond);
  return true;
}();

// Every byte read once with the widest loads the processor has, four accumulators deep.
#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) uint64_t readAvx2(const uint8_t* p, size_t n) {
  // Separate accumulators keep each xor from waiting for the one before it, so the loads set the
  // pace. A pass takes 128 bytes and a shorter tail would stay unread; 67108864 bytes are exactly
  // 524288 passes.
  __m256i a = _mm256_setzero_si256(), b = a, c = a, d = a;
  for (; n >= 128; n -= 128, p += 128) {
    a = _mm256_xor_si256(a, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
    b = _mm256_xor_si256(b, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32)));
    c = _mm256_xor_si256(c, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64)));
    d = _mm256_xor_si256(d, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 96)));
  }
  const __m256i x = _mm256_xor_si256(_mm256_xor_si256(a, b), _mm256_xor_si256(c, d));
  return uint64_t(_mm256_extract_epi64(x, 0) ^ _mm256_extract_epi64(x, 3));
}
#endif

// The fallback without AVX2 takes 32 bytes a pass and leaves out a shorter tail. memcpy makes the
// loads legal at any alignment.
uint64_t readWords(const uint8_t* p, size_t n) {
  uint64_t a = 0, b = 0, c = 0, d = 0;
  for (; n >= 32; n -= 32, p += 32) {
    uint64_t w[4];
    std::memcpy(w, p, 32);
    a ^= w[0], b ^= w[1], c ^= w[2], d ^= w[3];
  }
  return a ^ b ^ c ^ d;
}

void BM_ReadLoop(benchmark::State& state) {
#if defined(__x86_64__) || defined(__i386__)
  // Tested at run time because readAvx2 is compiled for AVX2 whatever the build targets, and a
  // processor without it could not run it.
  if (__builtin_cpu_supports("avx2")) return run(state, readAvx2);
#endif
  run(state, readWords);
}

BENCHMARK(BM_Crc32_Ours)->Arg(kCacheBytes)->Arg(kMemoryBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crc32_Libdeflate)->Arg(kCacheBytes)->Arg(kMemoryBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Crc32_Zlib)->Arg(kCacheBytes)->Arg(kMemoryBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLoop)->Arg(kMemoryBytes)->Unit(benchmark::kMicrosecond);

// The flags come from cpuFeatures, but the kernel named is the last one that kernelFeatures
// allows, so that list must not be empty.
std::string processorNote() {
  const ovra::CpuFeatures& f = ovra::cpuFeatures();
  std::string note = "processor:";
  const std::pair<bool, const char*> flags[] = {
      {f.sse2, "sse2"},         {f.pclmul, "pclmulqdq"}, {f.avx, "avx"},
      {f.avx2, "avx2"},         {f.avx512f, "avx512f"},  {f.avx512bw, "avx512bw"},
      {f.avx512vl, "avx512vl"}, {f.vpclmul, "vpclmulqdq"}};
  for (const auto& [has, name] : flags)
    if (has) note += std::string(" ") + name;
  const ovra::CpuFeatures& chosen = ovra::kernelFeatures();
  if (f.zmm && !chosen.zmm) note += "; 512-bit registers left out (they lower this processor's clock)";
  return note + "; crc32 kernel: " + ovra::detail::crc32Kernels(chosen).back().name;
}

using ovra::bench::registerRatio;
// Each call returns true, so the && chain reaches them all; a false would drop those after it.
// Both names must match a benchmark's name and argument exactly, or the reporter leaves the ratio
// out. With the goal 0.9, a read loop of 9 ms against our 10 ms just meets it.
const bool registered = ovra::bench::registerNote(processorNote()) &&
    registerRatio("crc32 256 KiB (libdeflate / ours)", "BM_Crc32_Ours/262144",
                  "BM_Crc32_Libdeflate/262144", 2.0) &&
    registerRatio("crc32 256 KiB (zlib / ours)", "BM_Crc32_Ours/262144", "BM_Crc32_Zlib/262144") &&
    registerRatio("crc32 64 MiB (read loop / ours)", "BM_Crc32_Ours/67108864", "BM_ReadLoop/67108864",
                  0.9) &&
    registerRatio("crc32 64 MiB (libdeflate / ours)", "BM_Crc32_Ours/67108864",
                  "BM_Crc32_Libdeflate/67108864") &&
    registerRatio("crc32 64 MiB (zlib / ours)", "BM_Crc32_Ours/67108864", "BM_Crc32_Zlib/67108864");

}  // namespace
