#include "viewer/screen/screen_geometry.h"

#include <algorithm>

#include "viewer/screen/redraw_flags.h"

namespace ovra::viewer::screen {
namespace {

int windowWidth(const ScreenGeometry& g) {
  return g.columns * g.cellWidth + kLeftMargin + kRightMargin;
}

int windowHeight(const ScreenGeometry& g, int rows) {
  return rows * g.cellHeight + kTopMargin + kBottomMargin;
}

// The documented budget counts only the cells; the margins come on top of it, which near 46 to 48
// columns of the 12 x 20 font would pass the end of the pixel buffers. So the whole window, with
// the bitmap header, must also fit in the frame block.
int rowsWithinBudget(const ScreenGeometry& g) {
  const uint64_t cellBytes = uint64_t(g.cellWidth) * uint64_t(g.cellHeight) * 4;
  int rows = std::min<int>(g.rows, int(kCellPixelBudget / (uint64_t(g.columns) * cellBytes)));
  const uint64_t rowBytes = uint64_t(windowWidth(g)) * 4;
  while (rows > 0 &&
         rowBytes * uint64_t(windowHeight(g, rows)) + kBitmapHeaderBytes > kFrameBlockBytes)
    --rows;
  return rows;
}

}  // namespace

void layOutGeometry(ScreenGeometry& g) {
  g.columns = std::clamp(g.columns, kMinColumns, kMaxColumns);
  g.rows = std::clamp(g.rows, kMinRows, kMaxRows);
  g.rows = rowsWithinBudget(g);
  g.width = windowWidth(g);
  g.height = windowHeight(g, g.rows);
  g.workAreaRows = g.rows - kTopControlRows - kBottomControlRows;
  g.scrollIndicatorHeight = g.workAreaRows * g.cellHeight - 2;
  const bool wide = g.columns >= kWideModeColumns;
  g.wideModeChanged = wide != g.wideMode;
  g.wideMode = wide;
}

ScreenRegions regionsOf(const ScreenGeometry& g) {
  return {{
      {0, g.columns, 0, kTopControlRows, kRedrawTopLines},
      {0, g.columns, g.rows - kBottomControlRows, kBottomControlRows, kRedrawBottomLines},
      {0, g.columns, kTopControlRows, g.workAreaRows, kRedrawWorkArea},
  }};
}

}  // namespace ovra::viewer::screen
