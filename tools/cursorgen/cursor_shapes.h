#pragma once
// The 17 cursors of the viewer (resource ids 1 to 17), 32 x 32 pixels, black and white with
// transparency, every one with its hot spot at (10, 10).

#include <cstddef>

#include "tools/cursorgen/canvas.h"

namespace ovra::cursorgen {

constexpr int kCursorSize = 32;
constexpr int kHotSpotX = 10;
constexpr int kHotSpotY = 10;

constexpr uint8_t kBlack = 1;
constexpr uint8_t kWhite = 2;

struct CursorShape {
  int id;
  const char* fileName;
  void (*draw)(Canvas&);
};

constexpr size_t kCursorCount = 17;
extern const CursorShape kCursorShapes[kCursorCount];

Canvas drawCursor(const CursorShape& shape);

}  // namespace ovra::cursorgen
