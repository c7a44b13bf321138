#pragma once
// The window as a grid of character cells with fixed pixel margins, and the pixel budget that keeps
// every permitted screen inside the pixel buffers allocated at start-up.

#include <array>
#include <cstddef>
#include <cstdint>

namespace ovra::viewer::screen {

constexpr int kLeftMargin = 9;
constexpr int kRightMargin = 9;
constexpr int kTopMargin = 8;
constexpr int kBottomMargin = 6;
constexpr int kTopControlRows = 3;
constexpr int kBottomControlRows = 2;

constexpr int kMinColumns = 50;
constexpr int kMaxColumns = 200;
constexpr int kMinRows = 12;
constexpr int kMaxRows = 124;
constexpr int kFirstStartColumns = 75;
constexpr int kFirstStartRows = 40;
constexpr int kWideModeColumns = 139;

// Cell pixels (columns x rows x cell bytes) may not exceed this many bytes.
constexpr uint32_t kCellPixelBudget = 5'300'000;
// One block holds the bitmap header and the frame's pixels; it is never reallocated.
constexpr uint32_t kBitmapHeaderBytes = 40;
constexpr uint32_t kFrameBlockBytes = 5'488'640;
constexpr uint32_t kPixelCapacity = (kFrameBlockBytes - kBitmapHeaderBytes) / 4;

struct ScreenGeometry {
  int columns = kFirstStartColumns;
  int rows = kFirstStartRows;
  int cellWidth = 5;
  int cellHeight = 12;
  int width = 0;   // W: the whole window in pixels, margins included
  int height = 0;  // H
  int workAreaRows = 0;
  int scrollIndicatorHeight = 0;  // pixels
  bool wideMode = false;
  bool wideModeChanged =
      false;  // by the last layout: the Dump and Hex views rescale their top line
};

// Clamps columns and rows to what the window can show (a stored count below the interactive minimum
// is laid out at the minimum), lowers rows to the pixel budget, and derives W, H, the work area
// and wide mode. The lowered counts stand: later layouts and the settings record see them.
void layOutGeometry(ScreenGeometry& geometry);

// A rectangle of cells, and the redraw bit that asks for it.
struct ScreenRegion {
  int firstColumn;
  int columnCount;
  int firstRow;
  int rowCount;
  uint8_t redrawBit;
};

enum RegionIndex { kTopLinesRegion, kBottomLinesRegion, kWorkAreaRegion, kRegionCount };
using ScreenRegions = std::array<ScreenRegion, kRegionCount>;

ScreenRegions regionsOf(const ScreenGeometry& geometry);

}  // namespace ovra::viewer::screen
