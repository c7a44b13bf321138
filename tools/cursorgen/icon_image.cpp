#include "tools/cursorgen/icon_image.h"

#include <algorithm>

namespace ovra::cursorgen {
namespace {

enum Colour : uint8_t { Black = 1, White, Gray, Silver, Navy, Blue, Glass, Shine };

}  // namespace

const std::vector<Rgb> kIconPalette = {
    {0, 0, 0}, {255, 255, 255}, {128, 128, 128}, {192, 192, 192},
    {0, 0, 128}, {0, 64, 224}, {176, 224, 255}, {255, 255, 224},
};

// Drawn on a 32-unit grid and scaled, so both sizes share one picture.
Canvas drawIcon(int size) {
  Canvas c(size, size);
  const double u = size / 32.0;
  const auto at = [u](double v) { return int(v * u + 0.5); };

  // The page with its top-right corner folded over, and lines of text.
  const int left = at(3), top = at(1), right = at(21) - 1, bottom = at(30) - 1, fold = at(6);
  fillRect(c, left, top, right - left + 1, bottom - top + 1, Black);
  fillRect(c, left + 1, top + 1, right - left - 1, bottom - top - 1, White);
  for (int y = top; y <= top + fold; ++y) {
    for (int x = right - fold; x <= right; ++x) {
      const int aboveDiagonal = (x - (right - fold)) - (y - top);
      if (aboveDiagonal > 0) c.put(x, y, kClear);
      if (aboveDiagonal == 0) c.put(x, y, Black);
    }
  }
  for (int i = 0; i <= fold; ++i) {
    c.put(right - fold, top + i, Black);
    c.put(right - fold + i, top + fold, Black);
  }
  const double spacing = std::max(3.4, 2.0 / u);  // at least a free pixel row between lines
  for (double y = 5; y < 28; y += spacing) {
    const int right = at(y == 5 ? 13 : 17);
    fillRect(c, at(6), at(y), right - at(6), 1, Gray);
  }

  // The magnifying glass: handle, glass, rim and a glint.
  drawLine(c, 24.5 * u, 23.5 * u, 29.5 * u, 28.5 * u, 4.2 * u, Black);
  drawLine(c, 24.5 * u, 23.5 * u, 29 * u, 28 * u, 2.0 * u, Gray);
  drawRing(c, 19 * u, 17.5 * u, 6.2 * u, 0, Glass);
  drawRing(c, 19 * u, 17.5 * u, 8.6 * u, 6.0 * u, Navy);
  drawRing(c, 19 * u, 17.5 * u, 7.6 * u, 6.4 * u, Blue);
  drawLine(c, 15.5 * u, 15 * u, 17 * u, 13.5 * u, 1.6 * u, Shine);
  return c;
}

}  // namespace ovra::cursorgen
