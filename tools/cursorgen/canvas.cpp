/*
 * Rasterises text art and simple shapes into a Canvas by testing pixels one by one, with hard
 * edges. Writes go through put, which drops coordinates outside the picture, so a shape may hang
 * over the border. Later drawing replaces earlier pixels, and addHalo outlines only what is
 * already there, so it has to come after the body is finished.
 */
#include "tools/cursorgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace ovra::cursorgen {

void drawArt(Canvas& c, int x, int y, const std::vector<const char*>& rows,
             const std::vector<ArtColour>& legend) {
  for (size_t row = 0; row < rows.size(); ++row) {
    for (int col = 0; rows[row][col] != 0; ++col) {
      for (const ArtColour& a : legend) {
        if (a.symbol == rows[row][col]) c.put(x + col, y + int(row), a.colour);
      }
    }
  }
}

void drawLine(Canvas& c, double x0, double y0, double x1, double y1, double width, uint8_t colour) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double lengthSquared = dx * dx + dy * dy;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      // Distance from the pixel centre to the segment.
      double t = lengthSquared == 0 ? 0 : ((x - x0) * dx + (y - y0) * dy) / lengthSquared;
      // Clamping to the ends gives the line round caps; a zero-length line becomes a dot.
      t = std::clamp(t, 0.0, 1.0);
      const double px = x0 + t * dx - x, py = y0 + t * dy - y;
      // Compares squares to avoid a root; the small tolerance keeps pixels exactly on the edge
      // despite rounding.
      if (px * px + py * py <= width * width / 4 + 1e-9) c.put(x, y, colour);
    }
  }
}

void drawRing(Canvas& c, double cx, double cy, double outer, double inner, uint8_t colour) {
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const double d = std::hypot(x - cx, y - cy);
      if (d <= outer && d >= inner) c.put(x, y, colour);
    }
  }
}

void fillRect(Canvas& c, int x, int y, int w, int h, uint8_t colour) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) c.put(i, j, colour);
  }
}

void addHalo(Canvas& c, uint8_t body, uint8_t halo) {
  // Testing against a copy keeps fresh halo pixels from counting as body when both colours are
  // equal.
  const Canvas before = c;
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if (before.at(x, y) != kClear) continue;
      bool touches = false;
      for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) touches = touches || before.at(x + i, y + j) == body;
      }
      if (touches) c.put(x, y, halo);
    }
  }
}

Canvas transposed(const Canvas& c) {
  Canvas t(c.height, c.width);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) t.put(y, x, c.at(x, y));
  }
  return t;
}

}  // namespace ovra::cursorgen
