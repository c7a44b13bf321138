// A full redraw (all three regions of a screen filled with text, with the scroll indicator) of
// the largest screen the pixel budget allows in each font, against a plain copy of the pixels the
// redraw writes: the three regions' rectangles from the background buffer into the frame buffer.
// Goal: a redraw costs at most 1.2 copies (ratio copy / redraw >= 0.83).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "viewer/screen/cell_renderer.h"
#include "viewer/screen/screen.h"

namespace {

using namespace ovra::viewer::screen;

// A screen of 200 columns and as many rows as the budget allows, every cell a printable character:
// control lines in their active attribute, work-area text with a few highlighted runs (opaque
// background) and some ANSI cells, glyphs of random bits.
std::unique_ptr<Screen> fullScreen(int font) {
  auto s = std::make_unique<Screen>();
  selectFont(*s, kFontTable[size_t(font)].name);
  s->geometry.columns = kMaxColumns;
  s->geometry.rows = kMaxRows;
  if (!LayoutScreen(*s, 0x00804020)) return nullptr;
  std::mt19937 random(uint32_t(font) + 1);
  std::vector<uint8_t> glyphBytes(kFontFileBytes);
  for (auto& b : glyphBytes) b = uint8_t(random());
  loadGlyphArea(s->glyphs, glyphBytes.data(), glyphBytes.size());
  for (auto& scheme : s->colors.schemes) applyFrameShade(scheme);
  for (int r = 0; r < s->geometry.rows; ++r)
    for (int c = 0; c < s->geometry.columns; ++c) {
      const bool controlLine = r < kTopControlRows || r >= s->geometry.rows - kBottomControlRows;
      uint8_t attribute = controlLine ? 0x21 : kViewTextAttribute;
      if (!controlLine && c % 40 >= 34) attribute = kHighlightAttributeInitial;
      if (c % 7 == 6) attribute |= kAttributeAnsi;
      s->cells.at(r, c) = {uint8_t(0x21 + random() % 94), attribute};
    }
  s->mode.showScrollPosition = true;
  s->scrollIndicator = computeScrollIndicator(100000, uint32_t(s->geometry.workAreaRows), 40000,
                                              s->geometry.scrollIndicatorHeight);
  ScreenPainters none;
  while (RefreshScreen(*s, none) == RefreshResult::WaitingForBackground) {
  }
  return s;
}

Screen& screenOf(int font) {
  static std::array<std::unique_ptr<Screen>, kFontCount> screens;
  if (!screens[size_t(font)]) screens[size_t(font)] = fullScreen(font);
  return *screens[size_t(font)];
}

// The bytes of the cells' pixels, which a full redraw writes.
size_t cellPixelBytes(const Screen& s) {
  const ScreenGeometry& g = s.geometry;
  return size_t(g.columns) * size_t(g.cellWidth) * size_t(g.rows) * size_t(g.cellHeight) * 4;
}

void BM_ScreenRedraw(benchmark::State& state) {
  Screen& s = screenOf(int(state.range(0)));
  ScreenPainters none;
  for (auto _ : state) {
    s.redrawFlags = kRedrawEverything;
    RefreshScreen(s, none);
    benchmark::DoNotOptimize(s.frameBuffer.pixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cellPixelBytes(s)));
  state.SetLabel(std::string(kFontTable[size_t(state.range(0))].name) + " " +
                 std::to_string(s.geometry.columns) + "x" + std::to_string(s.geometry.rows));
}

// The same destination and source as the redraw, and the same bytes written (the redraw adds only
// the scroll indicator's two pixel columns).
void BM_FrameCopy(benchmark::State& state) {
  Screen& s = screenOf(int(state.range(0)));
  const PixelSurface frame = s.frameBuffer.surface(s.geometry);
  const PixelSurface background = s.backgroundBuffer.surface(s.geometry);
  for (auto _ : state) {
    for (const ScreenRegion& region : s.regions)
      copyRegionBackground(frame, background, s.geometry, region);
    benchmark::DoNotOptimize(s.frameBuffer.pixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cellPixelBytes(s)));
}

// The cells of all three regions painted as the redraw paints them, with a given row painter: the
// figure of each painter this processor runs but the portable one, the narrower ones included.
void BM_PaintWith(benchmark::State& state, const RowPainter& painter) {
  Screen& s = screenOf(int(state.range(0)));
  const PixelSurface frame = s.frameBuffer.surface(s.geometry);
  const PixelSurface background = s.backgroundBuffer.surface(s.geometry);
  for (auto _ : state) {
    for (const ScreenRegion& region : s.regions)
      paintCells(painter, frame, background, s.geometry, region, s.cells, s.glyphs, s.font,
                 s.colors.active(), &s.backgroundBuffer.rows);
    benchmark::DoNotOptimize(s.frameBuffer.pixels());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(cellPixelBytes(s)));
}

BENCHMARK(BM_ScreenRedraw)->DenseRange(0, kFontCount - 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameCopy)->DenseRange(0, kFontCount - 1)->Unit(benchmark::kMicrosecond);

// A full redraw should cost at most 1.2 frame copies.
constexpr double kRedrawGoal = 1 / 1.2;

bool registerAll() {
  for (int font = 0; font < kFontCount; ++font) {
    const std::string arg = "/" + std::to_string(font);
    ovra::bench::registerRatio(
        std::string("screen redraw ") + kFontTable[size_t(font)].name + " (copy / redraw)",
        "BM_ScreenRedraw" + arg, "BM_FrameCopy" + arg, kRedrawGoal);
  }
  static const std::vector<RowPainter> painters = rowPainters();
  for (const RowPainter& painter : painters) {
    if (&painter == &painters.front()) continue;  // the portable one, a reference for the tests only
    const std::string name = std::string("BM_PaintWith_") + painter.name;
    benchmark::RegisterBenchmark(name.c_str(), BM_PaintWith, painter)
        ->DenseRange(0, kFontCount - 1)
        ->Unit(benchmark::kMicrosecond);
    for (int font = 0; font < kFontCount; ++font) {
      const std::string arg = "/" + std::to_string(font);
      ovra::bench::registerRatio(std::string("screen paint ") + kFontTable[size_t(font)].name +
                                     " with the " + painter.name + " painter (copy / paint)",
                                 name + arg, "BM_FrameCopy" + arg);
    }
  }
  return true;
}
const bool registered = registerAll();

}  // namespace
