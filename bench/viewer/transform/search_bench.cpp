// The search over one 4,096,000-byte chunk of text, scanned to its end (the needle is absent):
// - a literal, case-sensitive search against glibc's memmem and a Boyer-Moore-Horspool reference
//   (goal: at least as fast as memmem);
// - a case-folding search against the same reference comparing folded bytes (goal: 3 times faster);
// - the whole Qsear step (open, read the chunk, scan, close) on an in-memory file, whose time per
//   chunk must stay under a third of a 10 ms tick.

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "platform/fake/fake_code_pages.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/transform/matcher.h"
#include "viewer/transform/y_dispatch.h"

namespace {

using namespace ovra::viewer::transform;

constexpr size_t kTextBytes = kRegionBytes;
const char kLiteralNeedle[] = "quixotic zephyr";
const char kFoldedNeedle[] = "Quixotic Zephyr";

// Words of 1 to 9 lower-case letters, a few capitalised, separated by spaces, lines ended by CR LF.
const std::vector<uint8_t>& text() {
  static const std::vector<uint8_t> bytes = [] {
    std::vector<uint8_t> t;
    t.reserve(kTextBytes);
    std::mt19937 random(11);
    static const char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz";
    while (t.size() < kTextBytes) {
      const size_t length = 1 + random() % 9;
      for (size_t k = 0; k < length; ++k) {
        // Skewed towards the frequent letters, as text is.
        const size_t index = std::min<size_t>(random() % 26, random() % 26);
        t.push_back(uint8_t(kLetters[index] - (k == 0 && random() % 8 == 0 ? 0x20 : 0)));
      }
      if (random() % 12 == 0) {
        t.push_back('\r');
        t.push_back('\n');
      } else {
        t.push_back(' ');
      }
    }
    t.resize(kTextBytes);
    return t;
  }();
  return bytes;
}

Matcher compiled(const char* needle, char caseLetter) {
  CaseMode mode;
  setCaseMode(uint8_t(caseLetter), CharSet::Oem, mode);
  const std::string text = std::string(needle) + ",";
  CommandLine line(text);
  SearchPattern pattern;
  compilePattern(line, mode, pattern);
  Matcher m;
  buildMatcher(pattern, mode, m);
  return m;
}

size_t countMatches(const Matcher& m, const std::vector<uint8_t>& t) {
  size_t count = 0;
  const size_t lastStart = t.size() - m.length;
  for (size_t q = 0; (q = findNextMatch(m, t.data(), q, lastStart)) != kNoMatch; q += m.length) ++count;
  return count;
}

// The reference: Boyer-Moore-Horspool over bytes mapped through `map` (identity or folding).
template <bool kMapped>
size_t horspoolCount(const std::vector<uint8_t>& t, const std::string& needle, const uint8_t* map) {
  const size_t m = needle.size();
  std::vector<uint8_t> pattern(needle.begin(), needle.end());
  if (kMapped)
    for (uint8_t& c : pattern) c = map[c];
  size_t skip[256];
  for (size_t& s : skip) s = m;
  for (size_t i = 0; i + 1 < m; ++i) skip[pattern[i]] = m - 1 - i;
  size_t count = 0;
  for (size_t p = 0; p + m <= t.size();) {
    const uint8_t last = kMapped ? map[t[p + m - 1]] : t[p + m - 1];
    if (last == pattern[m - 1]) {
      size_t i = 0;
      while (i + 1 < m && (kMapped ? map[t[p + i]] : t[p + i]) == pattern[i]) ++i;
      if (i + 1 == m) {
        ++count;
        p += m;
        continue;
      }
    }
    p += skip[last];
  }
  return count;
}

const uint8_t* oemFolding() {
  static const std::vector<uint8_t> map = [] {
    std::vector<uint8_t> fold(256);
    for (int c = 0; c < 256; ++c) fold[size_t(c)] = foldedByte(OemCharTable[size_t(c)]);
    return fold;
  }();
  return map.data();
}

void BM_LiteralSearch(benchmark::State& state) {
  const Matcher m = compiled(kLiteralNeedle, 'y');
  for (auto _ : state) benchmark::DoNotOptimize(countMatches(m, text()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void BM_LiteralMemmem(benchmark::State& state) {
  const std::vector<uint8_t>& t = text();
  const size_t m = std::strlen(kLiteralNeedle);
  for (auto _ : state) {
    size_t count = 0;
    const uint8_t* p = t.data();
    const uint8_t* end = t.data() + t.size();
    while ((p = static_cast<const uint8_t*>(memmem(p, size_t(end - p), kLiteralNeedle, m))) != nullptr) {
      ++count;
      p += m;
    }
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void BM_LiteralHorspool(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(horspoolCount<false>(text(), kLiteralNeedle, nullptr));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void BM_FoldingSearch(benchmark::State& state) {
  const Matcher m = compiled(kFoldedNeedle, 'o');
  for (auto _ : state) benchmark::DoNotOptimize(countMatches(m, text()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void BM_FoldingHorspool(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(horspoolCount<true>(text(), kFoldedNeedle, oemFolding()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

// One Qsear step: the file is exactly one chunk, so each step is a whole command.
void BM_SearchStepOneChunk(benchmark::State& state) {
  ovra::platform::MemoryFileSystem files;
  ovra::platform::FakeCodePages codePages;
  files.files["chunk.txt"] = std::string(text().begin(), text().begin() + kChunkReadBytes);
  std::vector<uint8_t> work(3 * kRegionBytes);
  CommandEnv env{files, codePages, work.data(), "chunk.txt"};
  TransformState transform;
  const std::string line = std::string("Qsear,t,o,") + kFoldedNeedle + ",\r";
  for (auto _ : state) {
    acceptYCommand(transform, line, 't', env);
    benchmark::DoNotOptimize(stepYCommand(transform, env));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunkReadBytes));
}

// One Qsear step with the slowest pattern: 123 elements without an anchor, compared in full at
// every start of a chunk of "a" (only the first element, \d, fails). The scan budget cuts the step;
// without it the step would compare some 500 million elements.
void BM_SearchStepSlowestPattern(benchmark::State& state) {
  ovra::platform::MemoryFileSystem files;
  ovra::platform::FakeCodePages codePages;
  files.files["chunk.txt"] = std::string(kChunkReadBytes, 'a');
  std::vector<uint8_t> work(3 * kRegionBytes);
  CommandEnv env{files, codePages, work.data(), "chunk.txt"};
  TransformState transform;
  std::string line = "Qsear,t,y,\\d";
  for (int i = 1; i < 123; ++i) line += "\\h";
  line += ",\r";
  for (auto _ : state) {
    acceptYCommand(transform, line, 't', env);
    benchmark::DoNotOptimize(stepYCommand(transform, env));
  }
}

// The chunk's read alone (open, copy, close), to show what the step adds to it.
void BM_ChunkCopy(benchmark::State& state) {
  const std::vector<uint8_t>& t = text();
  std::vector<uint8_t> work(kRegionBytes);
  for (auto _ : state) {
    std::memcpy(work.data(), t.data(), kChunkReadBytes);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kChunkReadBytes));
}

BENCHMARK(BM_LiteralSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiteralMemmem)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LiteralHorspool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldingSearch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FoldingHorspool)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchStepOneChunk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchStepSlowestPattern)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunkCopy)->Unit(benchmark::kMicrosecond);

const bool registered =
    ovra::bench::registerNote(std::string("matcher scan: ") + matcherScans(ovra::kernelFeatures()).back().name) &&
    ovra::bench::registerRatio("literal search (memmem / ours)", "BM_LiteralSearch", "BM_LiteralMemmem") &&
    ovra::bench::registerRatio("literal search (Horspool / ours)", "BM_LiteralSearch", "BM_LiteralHorspool") &&
    ovra::bench::registerRatio("case-folding search (folding Horspool / ours)", "BM_FoldingSearch",
                               "BM_FoldingHorspool") &&
    ovra::bench::registerRatio("Qsear step of one chunk (chunk copy / step)", "BM_SearchStepOneChunk",
                               "BM_ChunkCopy") &&
    ovra::bench::registerRatio("Qsear step of the slowest pattern (chunk copy / step)",
                               "BM_SearchStepSlowestPattern", "BM_ChunkCopy");

}  // namespace
