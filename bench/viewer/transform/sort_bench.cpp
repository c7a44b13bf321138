// Qsort's engine on 100 MB of text lines as a whole process (ovra_sort_file, the steps run back
// to back) against GNU sort with LC_ALL=C on the same file. Goal: at least 1.5x faster
// (ratio GNU sort / ours >= 1.5).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/ratio_reporter.h"

namespace {

constexpr size_t kTextBytes = 100'000'000;

// Lines of 5 to 150 characters of letters, digits, spaces and punctuation, written once.
const std::string& textFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "ovra_sort_bench_100mb.txt").string();
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) >= kTextBytes && !ec) return p;
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.";
    std::mt19937 random(1);
    std::string text;
    text.reserve(kTextBytes + 200);
    while (text.size() < kTextBytes) {
      const size_t length = 5 + random() % 146;
      for (size_t k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
      text += '\n';
    }
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }();
  return path;
}

void runCommand(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextBytes));
}

void BM_SortEngineProcess(benchmark::State& state) {
  runCommand(state, std::string(OVRA_SORT_FILE) + " " + textFile());
}

void BM_GnuSortProcess(benchmark::State& state) {
  const std::string out = textFile() + ".gnu";
  runCommand(state, "LC_ALL=C sort " + textFile() + " -o " + out);
  std::remove(out.c_str());
}

BENCHMARK(BM_SortEngineProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GnuSortProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

const bool registered = ovra::bench::registerRatio("sort of 100 MB of text lines as a process (GNU sort / ours)",
                                                   "BM_SortEngineProcess", "BM_GnuSortProcess");

}  // namespace
