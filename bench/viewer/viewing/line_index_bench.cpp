// The line index of a 256 MB text built chunk by chunk, as background indexing does it one
// 4,096,000-byte chunk per tick, against a plain memchr count of the newlines of the same bytes.
// Goal: one and a half times as fast (ratio memchr / index >= 1.5).

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "viewer/viewing/line_index.h"

namespace {

using namespace ovra::viewer::viewing;

constexpr size_t kTextBytes = 256u << 20;

// Lines of 0 to 80 printable characters, most ended by LF, some by CR LF, a few tabs.
const std::vector<uint8_t>& text() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> t(kTextBytes);
    std::mt19937 random(7);
    size_t i = 0;
    while (i < t.size()) {
      const size_t length = random() % 81;
      for (size_t k = 0; k < length && i < t.size(); ++k)
        t[i++] = random() % 23 == 0 ? '\t' : uint8_t(0x20 + random() % 95);
      if (random() % 5 == 0 && i < t.size()) t[i++] = '\r';
      if (i < t.size()) t[i++] = '\n';
    }
    return t;
  }();
  return bytes;
}

// `scan` is indexLines or indexLinesWith one kernel.
template <typename Scan>
void indexByChunks(benchmark::State& state, Scan scan) {
  const std::vector<uint8_t>& t = text();
  std::vector<uint32_t> index(kLineIndexEntries);
  for (auto _ : state) {
    FileViewState s;
    index[0] = 0;
    uint32_t resume = 0;
    while (resume < t.size()) {
      const uint32_t size = uint32_t(std::min<size_t>(kChunkBytes, t.size() - resume));
      if (scan(s, index.data(), t.data() + resume, size, resume, 0) != IndexScan::Indexed) break;
      if (resume + size == t.size()) break;
      resume = index[s.lineCount];
    }
    benchmark::DoNotOptimize(s.lineCount);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void BM_LineIndexChunks(benchmark::State& state) { indexByChunks(state, indexLines); }

// Each byte classification kernel this processor runs, for comparison (indexLines runs the last).
const bool kernelsRegistered = [] {
  for (const LineScanKernel& k : lineScanKernels())
    benchmark::RegisterBenchmark((std::string("BM_LineIndexChunks_") + k.name).c_str(),
                                 [mark = k.mark](benchmark::State& state) {
                                   indexByChunks(state, [mark](auto&&... scanArguments) {
                                     return indexLinesWith(mark, scanArguments...);
                                   });
                                 })
        ->Unit(benchmark::kMillisecond);
  return true;
}();

void BM_MemchrNewlineCount(benchmark::State& state) {
  const std::vector<uint8_t>& t = text();
  for (auto _ : state) {
    size_t lines = 0;
    const uint8_t* p = t.data();
    const uint8_t* end = p + t.size();
    while ((p = static_cast<const uint8_t*>(std::memchr(p, '\n', size_t(end - p)))) != nullptr) {
      ++lines;
      ++p;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

BENCHMARK(BM_LineIndexChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemchrNewlineCount)->Unit(benchmark::kMillisecond);

const bool registered =
    ovra::bench::registerNote(std::string("line index kernel: ") + lineScanKernels(ovra::kernelFeatures()).back().name) &&
    ovra::bench::registerRatio("line index of 256 MB by chunks (memchr count / index)",
                               "BM_LineIndexChunks", "BM_MemchrNewlineCount", 1.5);

}  // namespace
