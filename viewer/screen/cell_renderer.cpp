#include "viewer/screen/cell_renderer.h"

#include <array>
#include <cstring>

#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

// Pixel masks of a 4-bit piece of a glyph row: lane i is all ones when bit i is set.
struct Lanes {
  uint32_t v[4];
};

constexpr std::array<Lanes, 16> makeNibbleMasks() {
  std::array<Lanes, 16> t{};
  for (uint32_t n = 0; n < 16; ++n)
    for (int i = 0; i < 4; ++i) t[n].v[i] = (n >> i) & 1 ? ~0u : 0u;
  return t;
}

alignas(16) constexpr std::array<Lanes, 16> kNibbleMasks = makeNibbleMasks();

constexpr uint16_t kNoGlyph[32] = {};

// What a cell paints: its glyph rows and two colors. A transparent color (0) lets the pixel
// underneath through: `keep` is all ones for it.
struct CellPaint {
  const uint16_t* rows;
  uint32_t fg, bg, fgKeep, bgKeep;

  uint32_t pixel(uint32_t set, uint32_t under) const {
    return (set & (fg | (under & fgKeep))) | (~set & (bg | (under & bgKeep)));
  }
};

// A space on a transparent background shows only what lies under it, whatever its glyph holds.
CellPaint paintOf(const Cell& cell, const uint16_t* glyphBase, int height, const ColorScheme& scheme) {
  const CellColors c = colorsOf(cell.attribute, scheme);
  if (c.background == 0 && (cell.character == 0x20 || c.foreground == 0)) return {kNoGlyph, 0, 0, ~0u, ~0u};
  const int glyph = cell.character + ((cell.attribute & kAttributeAnsi) ? kAnsiGlyphBase : 0);
  return {glyphBase + glyph * height, c.foreground, c.background, c.foreground ? 0u : ~0u,
          c.background ? 0u : ~0u};
}

// One cell, rows bottom-up, each pixel chosen by a mask rather than a branch, four pixels at a time
// (the compiler turns each group into vector operations). The groups may run up to three pixels
// into the next cell, which is painted afterwards; `under` may be `out` itself. The paint comes by
// value so that the stores to `out` cannot be taken to change it.
template <int Width, int Height>
void paintCellInGroups(uint32_t* out, const uint32_t* under, size_t stride, const CellPaint p) {
  constexpr int kGroups = (Width + 3) / 4;
  for (int k = 0; k < Height; ++k, out += stride, under += stride) {
    const uint32_t bits = p.rows[k];
    for (int g = 0; g < kGroups; ++g) {
      const Lanes& set = kNibbleMasks[(bits >> (4 * g)) & 15];
      uint32_t u[4];
      for (int i = 0; i < 4; ++i) u[i] = under[4 * g + i];
      for (int i = 0; i < 4; ++i) out[4 * g + i] = p.pixel(set.v[i], u[i]);
    }
  }
}

// The same for the last cell of a row, pixel by pixel, so nothing is written past it.
template <int Width, int Height>
void paintCellExactly(uint32_t* out, const uint32_t* under, size_t stride, const CellPaint p) {
  for (int k = 0; k < Height; ++k, out += stride, under += stride)
    for (int i = 0; i < Width; ++i) out[i] = p.pixel(0u - ((p.rows[k] >> i) & 1u), under[i]);
}

template <int Font>
void paintCellsOf(const PixelSurface& frame, const PixelSurface& under, const ScreenGeometry& g,
                  const ScreenRegion& region, const CellScreen& cells, const GlyphArea& glyphs,
                  const ColorScheme& scheme) {
  constexpr int kWidth = kFontTable[Font].width;
  constexpr int kHeight = kFontTable[Font].height;
  static_assert(kHeight <= 32, "kNoGlyph covers every cell height");
  const uint16_t* glyphBase = glyphs.glyph(Font, 0);
  const size_t stride = size_t(frame.width);
  const int left = cellLeftPixel(g, region.firstColumn);
  for (int r = region.firstRow; r < region.firstRow + region.rowCount; ++r) {
    const Cell* cell = cells.row(r) + region.firstColumn;
    const int y = cellBottomRow(g, r);
    uint32_t* out = frame.row(y) + left;
    const uint32_t* from = under.row(y) + left;
    const int last = region.columnCount - 1;
    for (int c = 0; c < last; ++c, out += kWidth, from += kWidth)
      paintCellInGroups<kWidth, kHeight>(out, from, stride, paintOf(cell[c], glyphBase, kHeight, scheme));
    if (last >= 0)
      paintCellExactly<kWidth, kHeight>(out, from, stride, paintOf(cell[last], glyphBase, kHeight, scheme));
  }
}

using PaintCells = void (*)(const PixelSurface&, const PixelSurface&, const ScreenGeometry&,
                            const ScreenRegion&, const CellScreen&, const GlyphArea&, const ColorScheme&);

constexpr PaintCells kPaintCells[kFontCount] = {paintCellsOf<0>, paintCellsOf<1>, paintCellsOf<2>,
                                                paintCellsOf<3>, paintCellsOf<4>, paintCellsOf<5>,
                                                paintCellsOf<6>, paintCellsOf<7>};

}  // namespace

void copyRegionBackground(const PixelSurface& frame, const PixelSurface& background,
                          const ScreenGeometry& g, const ScreenRegion& region) {
  const int bottom = regionBottomRow(g, region);
  const int left = cellLeftPixel(g, region.firstColumn);
  const size_t bytes = size_t(region.columnCount) * size_t(g.cellWidth) * 4;
  for (int y = bottom; y < bottom + regionPixelRows(g, region); ++y)
    std::memcpy(frame.row(y) + left, background.row(y) + left, bytes);
}

void paintCells(const PixelSurface& frame, const PixelSurface& under, const ScreenGeometry& g,
                const ScreenRegion& region, const CellScreen& cells, const GlyphArea& glyphs, int font,
                const ColorScheme& scheme) {
  kPaintCells[font](frame, under, g, region, cells, glyphs, scheme);
}

}  // namespace ovra::viewer::screen
