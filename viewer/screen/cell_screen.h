#pragma once
// The window's text: rows x columns of two-byte cells, character and attribute, in a fixed array
// with room for the largest screen. The row stride is the current column count; a change of the
// column count does not re-flow the contents.

#include <array>
#include <cstddef>
#include <cstdint>

#include "viewer/screen/screen_geometry.h"

namespace ovra::viewer::screen {

// Attribute byte: palette entry in bits 0-4 (values are written as 0x20 + entry), reverse, and
// the glyph set (OEM when clear, ANSI when set).
constexpr uint8_t kAttributeEntryMask = 0x1F;
constexpr uint8_t kAttributeReverse = 0x40;
constexpr uint8_t kAttributeAnsi = 0x80;
constexpr uint8_t kViewTextAttribute = 0x23;
constexpr uint8_t kComTextAttribute = 0x26;
constexpr uint8_t kHighlightAttributeInitial = 0x22;

struct Cell {
  uint8_t character;
  uint8_t attribute;
};

struct CellScreen {
  std::array<Cell, size_t(kMaxColumns) * kMaxRows> cells{};
  int stride = kFirstStartColumns;  // cells per row

  Cell* row(int r) { return cells.data() + size_t(r) * size_t(stride); }
  const Cell* row(int r) const { return cells.data() + size_t(r) * size_t(stride); }
  Cell& at(int r, int column) { return row(r)[column]; }
};

}  // namespace ovra::viewer::screen
