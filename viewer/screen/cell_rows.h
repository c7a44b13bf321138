#pragma once
// Painting one text row of cells, pixel line by pixel line. All pixel lines of a text row share
// their colors, so the row is prepared once: each pixel's foreground and background color laid out
// in two runs, and for every pixel line a bit stream holding the glyph bits of all the row's cells
// side by side. Each pixel line is then one pass that picks, per pixel, the color its bit selects
// and lets the pixel underneath through where that color is 0 (transparent); when the row's colors
// already hold what lies underneath (one color under the whole row), the pass only writes. Row
// painters of several instruction widths do the same; the renderer runs the widest of
// kernelFeatures(), and the tests run each against the portable one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/cpu_features.h"
#include "viewer/screen/cell_screen.h"
#include "viewer/screen/fonts.h"

namespace ovra::viewer::screen {

// The two colors a cell paints with, after the reverse bit; {0, 0} paints nothing.
struct CellColors {
  uint32_t foreground;
  uint32_t background;
};

// A cell's colors by its palette index: the entry, and the reverse bit as bit 5.
constexpr int kPaletteIndices = 64;

inline int paletteIndexOf(uint8_t attribute) {
  return (attribute & kAttributeEntryMask) | ((attribute & kAttributeReverse) >> 1);
}

// The colors of every palette index, reverse applied. A space paints nothing on a transparent
// background whatever its glyph holds, so it takes spaceForeground, transparent there.
struct CellColorTable {
  std::array<uint32_t, kPaletteIndices> foreground;
  std::array<uint32_t, kPaletteIndices> spaceForeground;
  std::array<uint32_t, kPaletteIndices> background;
};

// One text row of a region, with its pixel lines from the bottom: line k of the row starts at
// out + k x stride, and the pixels under it at under + k x stride (under may be out itself).
// Without under (nullptr) the colors are final: a 0 is written as it is.
struct TextRow {
  const Cell* cells;
  int count;
  const CellColorTable* colors;
  const uint16_t* glyphs;  // glyph 0 of the font; glyph g has its rows at glyphs + g x height
  uint32_t* out;
  const uint32_t* under;
  size_t stride;
};

using PaintRow = void (*)(const TextRow& row);

struct RowPainter {
  const char* name;
  std::array<PaintRow, kFontCount> byFont;
};

// The row painters this build runs on a processor with `cpu`: the portable one first, the widest
// last.
std::vector<RowPainter> rowPainters(const CpuFeatures& cpu = cpuFeatures());

// ---- shared by the painters ----

// Longest pixel line of a row, and the room the runs keep past it for whole-vector stores.
constexpr int kMaxRowPixels = kMaxColumns * 12;
constexpr int kRunSlack = 16;

// A cell's glyph rows and colors.
struct CellPaint {
  const uint16_t* rows;
  CellColors colors;
};

inline CellPaint paintOf(const TextRow& row, int c, int height) {
  const Cell cell = row.cells[c];
  const int glyph = cell.character | ((cell.attribute & kAttributeAnsi) << 1);
  const CellColorTable& t = *row.colors;
  const size_t i = size_t(paletteIndexOf(cell.attribute));
  return {row.glyphs + glyph * height,
          {cell.character == 0x20 ? t.spaceForeground[i] : t.foreground[i], t.background[i]}};
}

// Writes pixels [from, pixels) of one line: bit x of the stream (32-bit words `wordStride` apart)
// picks ink[x] over paper[x], and a picked 0 shows under[x] (when there is an under).
void writePixels(uint32_t* out, const uint32_t* under, const uint32_t* ink, const uint32_t* paper,
                 const uint32_t* bits, size_t wordStride, int from, int pixels);

// A whole pixel line, as writePixels from 0; the SSE2 painter has a wider one.
using WriteLine = void (*)(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                           const uint32_t* paper, const uint32_t* bits, size_t wordStride,
                           int pixels);

void writeLinePortable(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                       const uint32_t* paper, const uint32_t* bits, size_t wordStride, int pixels);
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
void writeLineSse2(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                   const uint32_t* paper, const uint32_t* bits, size_t wordStride, int pixels);
// The AVX2 and AVX-512 painters prepare their rows with vectors too (cell_rows_avx2.cpp,
// cell_rows_avx512.cpp).
std::array<PaintRow, kFontCount> avx2RowPainters();
std::array<PaintRow, kFontCount> avx512RowPainters();
#endif

}  // namespace ovra::viewer::screen
