#pragma once
// What the vector row painters (AVX2, AVX-512) share: how they lay out a text row, and the
// painting of a row around their own kernels. Cells are taken a group at a time, the group a
// whole number of vectors of cells whose glyph rows fill whole 32-bit words of each pixel line's
// bit stream, so every shift is known at compile time; the streams keep one word of every pixel
// line per position, a vector of lines at a time. The colors of a vector of cells are spread over
// their pixels by permutes whose indices come from a table.

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "viewer/screen/cell_rows.h"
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

// A row painted with `Kernels`: Kernels::kLanes (32-bit lanes of its vectors),
// Kernels::prepareRow<Font> (fills a row's color runs and bit streams laid out as above) and
// Kernels::writeLine<kOver> (writes one pixel line from them, over under when kOver).
template <class Kernels, int Font>
void paintRowWithVectors(const TextRow& row) {
  using L = RowLayout<Font, Kernels::kLanes>;
  alignas(64) uint32_t ink[L::kRunPixels];
  alignas(64) uint32_t paper[L::kRunPixels];
  alignas(64) uint32_t bits[L::kMaxGroups * L::kGroupWords * L::kLanes];
  Kernels::template prepareRow<Font>(row, ink, paper, bits);
  const int pixels = row.count * L::kWidth;
  for (int k = 0; k < L::kHeight; ++k) {
    uint32_t* out = row.out + k * row.stride;
    if (row.under)
      Kernels::template writeLine<true>(out, row.under + k * row.stride, ink, paper, bits + k,
                                        L::kLanes, pixels);
    else
      Kernels::template writeLine<false>(out, nullptr, ink, paper, bits + k, L::kLanes, pixels);
  }
}

template <class Kernels, size_t... Font>
std::array<PaintRow, kFontCount> vectorRowPainters(std::index_sequence<Font...>) {
  return {paintRowWithVectors<Kernels, int(Font)>...};
}

template <class Kernels>
std::array<PaintRow, kFontCount> vectorRowPainters() {
  return vectorRowPainters<Kernels>(std::make_index_sequence<kFontCount>());
}

}  // namespace ovra::viewer::screen
