#pragma once
// A small indexed-colour picture to draw cursors and icons on: pixel art from text rows, and a
// few vector-ish primitives (lines, discs, rings, rectangles). Colour 0 is transparent.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ovra::cursorgen {

constexpr uint8_t kClear = 0;

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // row-major from the top

  Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), kClear) {}

  uint8_t at(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height ? pixels[size_t(y) * size_t(width) + size_t(x)]
                                                       : kClear;
  }
  void put(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = colour;
  }
};

// One character of pixel art and the colour it stands for; characters without an entry are
// left untouched.
struct ArtColour {
  char symbol;
  uint8_t colour;
};

// Draws text rows with their top-left character at (x, y).
void drawArt(Canvas& c, int x, int y, const std::vector<const char*>& rows,
             const std::vector<ArtColour>& legend);

// A line of the given width (in pixels, across the line) between two pixel centres.
void drawLine(Canvas& c, double x0, double y0, double x1, double y1, double width, uint8_t colour);

// Pixels whose centre lies within `outer` of (cx, cy) and not within `inner` (0 for a disc).
void drawRing(Canvas& c, double cx, double cy, double outer, double inner, uint8_t colour);

void fillRect(Canvas& c, int x, int y, int w, int h, uint8_t colour);

// Gives every clear pixel that touches `body` (also diagonally) the colour `halo`, so a shape
// drawn in one colour stays visible on any background.
void addHalo(Canvas& c, uint8_t body, uint8_t halo);

// Mirror image about the diagonal x = y.
Canvas transposed(const Canvas& c);

}  // namespace ovra::cursorgen
