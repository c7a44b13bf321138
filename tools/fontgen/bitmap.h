#pragma once
// A one-bit image of one glyph cell: rows from the top, bit x of a row is pixel column x.
// Cells are at most 32 pixels wide, which every font of the generator respects.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovra::fontgen {

constexpr int kMaxCellWidth = 32;

struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rows;

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), rows(size_t(h), 0u) {}

  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  bool pixel(int x, int y) const { return inside(x, y) && ((rows[size_t(y)] >> x) & 1u) != 0; }
  void set(int x, int y) {
    if (inside(x, y)) rows[size_t(y)] |= 1u << x;
  }
  bool blank() const {
    for (uint32_t row : rows) {
      if (row != 0) return false;
    }
    return true;
  }
};

// The smallest rectangle holding every set pixel; empty for a blank bitmap.
struct InkBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

inline InkBox inkBox(const Bitmap& b) {
  InkBox box{b.width, b.height, -1, -1};
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      if (!b.pixel(x, y)) continue;
      if (x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      if (y < box.top) box.top = y;
      if (y > box.bottom) box.bottom = y;
    }
  }
  if (box.right < 0) return InkBox{};
  return box;
}

}  // namespace ovra::fontgen
