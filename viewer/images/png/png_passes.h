#pragma once
// The passes of an image: one for a plain image, the seven of Adam7 for an interlaced one, and the
// size of each pass's rows.

#include <cstdint>

namespace ovra::images {

struct PngPass {
  uint32_t x0, y0, dx, dy;  // first column and row, and the steps between them
};

constexpr PngPass kPlainPasses[1] = {{0, 0, 1, 1}};
constexpr PngPass kAdam7Passes[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

struct PassSize {
  uint32_t width;    // pixels per row (0: the pass is empty)
  uint32_t height;   // rows
  uint64_t rowBytes; // filtered row without its filter byte
};

inline PassSize passSize(const PngPass& p, uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  PassSize s;
  s.width = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
  s.height = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
  if (s.width == 0) s.height = 0;
  s.rowBytes = (uint64_t(s.width) * bitsPerPixel + 7) / 8;
  return s;
}

}  // namespace ovra::images
