// One page of each view (A, D, H) built into the work area of the largest screen the pixel budget
// allows, against the copy of that screen's frame buffer measured by the screen redraw benchmark
// (BM_FrameCopy/0, font "0406"). Goal: a page costs at most a frame copy (ratio >= 1).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ratio_reporter.h"
#include "platform/fake/memory_file_system.h"
#include "viewer/screen/screen.h"
#include "viewer/viewing/file_loader.h"
#include "viewer/viewing/file_views.h"

namespace {

using namespace ovra::viewer;
using namespace ovra::viewer::viewing;

struct PageBench {
  std::unique_ptr<screen::Screen> screen = std::make_unique<screen::Screen>();
  ovra::platform::MemoryFileSystem files;
  std::vector<uint8_t> fileWindow = std::vector<uint8_t>(kFileWindowBytes);
  std::vector<uint8_t> workBuffer = std::vector<uint8_t>(kWorkBufferBytes);
  ViewerBuffers buffers{fileWindow.data(), workBuffer.data()};
  FileViewState state;

  PageBench() {
    screen::selectFont(*screen, screen::kFontTable[0].name);
    screen->geometry.columns = screen::kMaxColumns;
    screen->geometry.rows = screen::kMaxRows;
    screen::LayoutScreen(*screen, 0);
    // 400 KB of text lines longer than the screen is wide, with tabs.
    std::string text;
    for (int i = 0; text.size() < 400'000; ++i)
      text += "line " + std::to_string(i) + "\t" + std::string(size_t(150 + i % 90), char('a' + i % 26)) + "\r\n";
    files.files["page.txt"] = text;
    loadSelectedFile(state, files, buffers, "page.txt", u"page.txt", LoadContext{});
    state.topRow = 1000;
  }
};

PageBench& bench() {
  static PageBench b;
  return b;
}

void BM_ViewPage(benchmark::State& state) {
  PageBench& b = bench();
  const ViewType views[] = {ViewType::Ascii, ViewType::Dump, ViewType::Hex};
  selectView(b.state, views[state.range(0)], b.buffers);
  for (auto _ : state) {
    buildView(b.state, *b.screen, b.files, b.buffers, SearchHits{});
    benchmark::DoNotOptimize(b.screen->cells.cells.data());
    benchmark::ClobberMemory();
  }
  state.SetLabel(std::string(1, char(views[state.range(0)])) + " " +
                 std::to_string(b.screen->geometry.columns) + "x" + std::to_string(b.screen->geometry.rows));
}

BENCHMARK(BM_ViewPage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

bool registerAll() {
  const char* names[] = {"A", "D", "H"};
  for (int view = 0; view < 3; ++view)
    ovra::bench::registerRatio(std::string("view page ") + names[view] + " (frame copy / page)",
                               "BM_ViewPage/" + std::to_string(view), "BM_FrameCopy/0");
  return true;
}
const bool registered = registerAll();

}  // namespace
