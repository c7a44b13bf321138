// zbar.dat is polled on every 10 ms tick. While nothing changes the poll is one seek and one
// 10-byte read through the kept handle: measured on an in-memory file against the bare seek and
// read through the same handle, so the ratio shows what the poll adds to the read. A new record
// costs one full parse: measured on a typical and on the longest record against a plain copy of
// the same bytes.

#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/ratio_reporter.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/ztree/zbar_link.h"

namespace {

using namespace ovra::viewer::ztree;

std::string typicalRecord() {
  ZbarFields f;
  f.sequence = 7;
  f.ztreeWindow = 0x10111;
  f.entryKind = kEntryFile;
  f.path = "C:\\Users\\someone\\Documents\\projects\\ovra\\notes\\meeting 2026-12-14.txt";
  return writeZbarRecord(f);
}

std::string longestRecord() {
  ZbarFields f;
  f.path = std::string(kZbarMaxRecord - 19 - 3 - 4, 'p');
  return writeZbarRecord(f);
}

void BM_ZbarIdlePoll(benchmark::State& state) {
  ovra::platform::MemoryFileSystem files;
  files.files["zbar.dat"] = typicalRecord();
  ZbarLink link;
  link.zbarPath = "zbar.dat";
  link.ztreeWindow = 0x10111;
  link.ztreeInstances[0] = 0x10111;
  if (pollZbar(link, files) != ZbarEvent::ShowEntry) state.SkipWithError("record not accepted");
  for (auto _ : state) benchmark::DoNotOptimize(pollZbar(link, files));
}

void BM_ZbarIdleRead(benchmark::State& state) {
  ovra::platform::MemoryFileSystem files;
  files.files["zbar.dat"] = typicalRecord();
  ovra::platform::OpenMode mode;
  mode.access = ovra::platform::AccessReadWrite;
  const auto file = files.open("zbar.dat", mode);
  uint8_t header[kZbarHeaderRead];
  uint32_t got = 0;
  for (auto _ : state) {
    file->seek(0);
    file->read(header, kZbarHeaderRead, got);
    benchmark::DoNotOptimize(header);
  }
}

void parseBench(benchmark::State& state, const std::string& record) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(record.data());
  ZbarStrings strings;
  for (auto _ : state) {
    benchmark::DoNotOptimize(parseZbarStrings(bytes, record.size(), strings));
    benchmark::DoNotOptimize(strings);
  }
}

void copyBench(benchmark::State& state, const std::string& record) {
  uint8_t copy[kZbarMaxRecord];
  for (auto _ : state) {
    std::memcpy(copy, record.data(), record.size());
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
  }
}

void BM_ZbarParseTypical(benchmark::State& state) { parseBench(state, typicalRecord()); }
void BM_ZbarCopyTypical(benchmark::State& state) { copyBench(state, typicalRecord()); }
void BM_ZbarParseLongest(benchmark::State& state) { parseBench(state, longestRecord()); }
void BM_ZbarCopyLongest(benchmark::State& state) { copyBench(state, longestRecord()); }

BENCHMARK(BM_ZbarIdlePoll);
BENCHMARK(BM_ZbarIdleRead);
BENCHMARK(BM_ZbarParseTypical);
BENCHMARK(BM_ZbarCopyTypical);
BENCHMARK(BM_ZbarParseLongest);
BENCHMARK(BM_ZbarCopyLongest);
const bool registered =
    ovra::bench::registerRatio("zbar idle poll (seek + 10-byte read / poll)", "BM_ZbarIdlePoll", "BM_ZbarIdleRead") &&
    ovra::bench::registerRatio("zbar parse, typical record (copy / parse)", "BM_ZbarParseTypical", "BM_ZbarCopyTypical") &&
    ovra::bench::registerRatio("zbar parse, 1068-byte record (copy / parse)", "BM_ZbarParseLongest", "BM_ZbarCopyLongest");

}  // namespace
