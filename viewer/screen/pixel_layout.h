#pragma once
// Where cells lie in the bottom-up pixel buffers. The top-left pixel of cell (r, c) is at
// x = 9 + c x cell width, y = 8 + r x cell height counted from the window's top; in memory, rows
// count from the bottom.

#include "viewer/screen/screen_geometry.h"

namespace ovra::viewer::screen {

// Memory row (from the bottom) of the lowest pixel row of cell row r.
inline int cellBottomRow(const ScreenGeometry& g, int r) {
  return g.height - kTopMargin - (r + 1) * g.cellHeight;
}

inline int cellLeftPixel(const ScreenGeometry& g, int column) {
  return kLeftMargin + column * g.cellWidth;
}

// The lowest memory row of a region, and its height in pixel rows.
inline int regionBottomRow(const ScreenGeometry& g, const ScreenRegion& r) {
  return cellBottomRow(g, r.firstRow + r.rowCount - 1);
}
inline int regionPixelRows(const ScreenGeometry& g, const ScreenRegion& r) {
  return r.rowCount * g.cellHeight;
}

}  // namespace ovra::viewer::screen
