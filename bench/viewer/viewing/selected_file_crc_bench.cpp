// The CRC of the selected file is summed one 4,096,000-byte chunk per tick, each chunk opened,
// read into the work buffer and closed again. Measured on a 12 MB in-memory file (three full
// chunks and the short last one) against one CRC over the same bytes already in memory, so the
// ratio shows what the chunked reading through the file seam adds to the summing itself.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/ratio_reporter.h"
#include "common/crc32.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/viewing/selected_file_crc.h"

namespace {

using namespace ovra::viewer::viewing;

const std::string& fileBytes() {
  static const std::string bytes = [] {
    std::string b(3 * kChunkBytes + 123'456, '\0');
    std::mt19937 random(3);
    for (char& c : b) c = char(random());
    return b;
  }();
  return bytes;
}

void BM_SelectedFileCrc_Steps(benchmark::State& state) {
  ovra::platform::MemoryFileSystem files;
  files.files["big.bin"] = fileBytes();
  std::vector<uint8_t> workBuffer(kChunkBytes);
  FileViewState view;
  view.pathWide = u"big.bin";
  SelectedFileCrc crc;
  for (auto _ : state) {
    view.crcState = CrcReady;
    while (crcPending(view)) crcStep(crc, view, files, workBuffer.data(), true);
    benchmark::DoNotOptimize(crc.crcValue);
  }
  if (crc.crcValue != ovra::crc32(fileBytes().data(), fileBytes().size()))
    state.SkipWithError("wrong CRC");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fileBytes().size()));
}

void BM_SelectedFileCrc_InMemory(benchmark::State& state) {
  const std::string& bytes = fileBytes();
  for (auto _ : state) benchmark::DoNotOptimize(ovra::crc32(bytes.data(), bytes.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

BENCHMARK(BM_SelectedFileCrc_Steps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectedFileCrc_InMemory)->Unit(benchmark::kMillisecond);
const bool registered = ovra::bench::registerRatio("selected-file CRC, 12 MB in chunks (one pass / steps)",
                                                   "BM_SelectedFileCrc_Steps", "BM_SelectedFileCrc_InMemory");

}  // namespace
