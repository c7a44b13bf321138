#pragma once
// How the vector row painters lay out a text row. Cells are taken a group at a time, the group a
// whole number of vectors of cells whose glyph rows fill whole 32-bit words of each pixel line's
// bit stream, so every shift is known at compile time; the streams keep one word of every pixel
// line per position, a vector of lines at a time. The colors of a vector of cells are spread over
// their pixels by permutes whose indices come from a table.

#include <cstdint>

#include "viewer/screen/cell_screen.h"
#include "viewer/screen/fonts.h"

namespace ovra::viewer::screen {

// The fewest cells, a multiple of `lanes`, whose pixels fill whole 32-bit words.
constexpr int cellsFillingWords(int width, int lanes) {
  int cells = lanes;
  while (cells * width % 32 != 0) cells += lanes;
  return cells;
}

template <int Font, int Lanes>
struct RowLayout {
  static constexpr int kWidth = kFontTable[Font].width;
  static constexpr int kHeight = kFontTable[Font].height;
  static constexpr int kVectors = (kHeight + Lanes - 1) / Lanes;  // of a cell's glyph rows
  static constexpr int kLanes = Lanes * kVectors;  // words of one position in the streams
  static constexpr int kGroup = cellsFillingWords(kWidth, Lanes);
  static constexpr int kGroupWords = kGroup * kWidth / 32;
  static constexpr int kMaxGroups = (kMaxColumns + kGroup - 1) / kGroup;
  static constexpr int kRunPixels = kMaxGroups * kGroup * kWidth;
  static_assert(kWidth <= 16 && kLanes <= kHeight + int(kGlyphReadSlack),
                "a cell's glyph rows are whole loads");
};

// Pixel i of the q-th `Lanes` pixels of `Lanes` cells `Width` pixels wide lies in cell
// (Lanes x q + i) / Width: the permute indices that spread those cells' colors over their pixels.
template <int Width, int Lanes>
struct Spread {
  uint32_t cell[Width][Lanes];
};

template <int Width, int Lanes>
constexpr Spread<Width, Lanes> spreadOf() {
  Spread<Width, Lanes> s{};
  for (int q = 0; q < Width; ++q)
    for (int i = 0; i < Lanes; ++i) s.cell[q][i] = uint32_t((Lanes * q + i) / Width);
  return s;
}

template <int Width, int Lanes>
constexpr Spread<Width, Lanes> kSpread = spreadOf<Width, Lanes>();

}  // namespace ovra::viewer::screen
