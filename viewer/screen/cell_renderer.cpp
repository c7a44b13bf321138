#include "viewer/screen/cell_renderer.h"

#include <array>
#include <cstring>
#include <utility>

#include "viewer/screen/pixel_layout.h"

// The pixel kernels are tiny and called per cell and per row; they must be inlined for the
// compiler to keep colors in registers and turn the lanes into vector operations.
#if defined(_MSC_VER)
#define OVRA_ALWAYS_INLINE __forceinline
#else
#define OVRA_ALWAYS_INLINE inline __attribute__((always_inline))
#endif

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

// What a cell paints: its glyph rows and two colors, where 0 (transparent) lets the pixel
// underneath through.
struct CellPaint {
  const uint16_t* rows;
  uint32_t fg;
  uint32_t bg;
};

// A space on a transparent background shows only what lies under it, whatever its glyph holds.
OVRA_ALWAYS_INLINE CellPaint paintOf(const Cell& cell, const uint16_t* glyphBase, int height,
                                     const ColorScheme& scheme) {
  const CellColors c = colorsOf(cell.attribute, scheme);
  if (c.background == 0 && (cell.character == 0x20 || c.foreground == 0)) return {kNoGlyph, 0, 0};
  const int glyph = cell.character + ((cell.attribute & kAttributeAnsi) ? kAnsiGlyphBase : 0);
  return {glyphBase + glyph * height, c.foreground, c.background};
}

// The pixel for a glyph bit given as a mask (all ones when set), over `under`. Which colors are
// solid is fixed per instantiation, so each kind of cell costs only its own operations.
template <bool FgSolid, bool BgSolid>
OVRA_ALWAYS_INLINE uint32_t pixelOf(uint32_t set, uint32_t fg, uint32_t bg, uint32_t under) {
  const uint32_t ink = FgSolid ? fg : under;
  const uint32_t paper = BgSolid ? bg : under;
  return (set & ink) | (~set & paper);
}

// Four pixels of one glyph row, from a 4-bit piece of it (the compiler makes vector operations of
// the lanes).
template <bool FgSolid, bool BgSolid>
OVRA_ALWAYS_INLINE void paintGroup(uint32_t* out, const uint32_t* under, uint32_t nibble,
                                   const CellPaint& p) {
  const Lanes& set = kNibbleMasks[nibble & 15];
  uint32_t u[4];
  for (int i = 0; i < 4; ++i) u[i] = under[i];
  for (int i = 0; i < 4; ++i) out[i] = pixelOf<FgSolid, BgSolid>(set.v[i], p.fg, p.bg, u[i]);
}

// One cell, rows bottom-up, four pixels at a time; each pixel is chosen by a mask rather than a
// branch. The last group may run up to three pixels into the next cell, which is painted
// afterwards from its own `under` pixels, so `under` must not be `out`. The paint comes by value so
// that the stores to `out` cannot be taken to change it.
template <int Width, int Height, bool FgSolid, bool BgSolid, int... Group>
OVRA_ALWAYS_INLINE void paintCellInGroups(uint32_t* out, const uint32_t* under, size_t stride,
                                          const CellPaint p, std::integer_sequence<int, Group...>) {
  for (int k = 0; k < Height; ++k, out += stride, under += stride) {
    const uint32_t bits = p.rows[k];
    (paintGroup<FgSolid, BgSolid>(out + 4 * Group, under + 4 * Group, bits >> (4 * Group), p), ...);
  }
}

template <int Width, int Height>
void paintCellInGroups(uint32_t* out, const uint32_t* under, size_t stride, const CellPaint p) {
  constexpr auto kGroups = std::make_integer_sequence<int, (Width + 3) / 4>();
  const int kind = (p.fg ? 2 : 0) | (p.bg ? 1 : 0);
  switch (kind) {
    case 3:
      return paintCellInGroups<Width, Height, true, true>(out, under, stride, p, kGroups);
    case 2:
      return paintCellInGroups<Width, Height, true, false>(out, under, stride, p, kGroups);
    case 1:
      return paintCellInGroups<Width, Height, false, true>(out, under, stride, p, kGroups);
    default:
      return paintCellInGroups<Width, Height, false, false>(out, under, stride, p, kGroups);
  }
}

// The same pixel by pixel, writing nothing outside the cell: for the last cell of a row, and for
// painting in place over a picture.
template <int Width, int Height>
void paintCellExactly(uint32_t* out, const uint32_t* under, size_t stride, const CellPaint p) {
  const uint32_t fgKeep = p.fg ? 0u : ~0u;
  const uint32_t bgKeep = p.bg ? 0u : ~0u;
  for (int k = 0; k < Height; ++k, out += stride, under += stride)
    for (int i = 0; i < Width; ++i) {
      const uint32_t set = 0u - ((p.rows[k] >> i) & 1u);
      out[i] = (set & (p.fg | (under[i] & fgKeep))) | (~set & (p.bg | (under[i] & bgKeep)));
    }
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
  // In place (over a picture) only cells that show something are painted, each exactly.
  const bool inPlace = frame.pixels == under.pixels;
  for (int r = region.firstRow; r < region.firstRow + region.rowCount; ++r) {
    const Cell* cell = cells.row(r) + region.firstColumn;
    const int y = cellBottomRow(g, r);
    uint32_t* out = frame.row(y) + left;
    const uint32_t* from = under.row(y) + left;
    const int last = region.columnCount - 1;
    for (int c = 0; c <= last; ++c, out += kWidth, from += kWidth) {
      const CellPaint paint = paintOf(cell[c], glyphBase, kHeight, scheme);
      if (inPlace || c == last) {
        if (!inPlace || paint.fg || paint.bg)
          paintCellExactly<kWidth, kHeight>(out, from, stride, paint);
      } else {
        paintCellInGroups<kWidth, kHeight>(out, from, stride, paint);
      }
    }
  }
}

using PaintCells = void (*)(const PixelSurface&, const PixelSurface&, const ScreenGeometry&,
                            const ScreenRegion&, const CellScreen&, const GlyphArea&,
                            const ColorScheme&);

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
                const ScreenRegion& region, const CellScreen& cells, const GlyphArea& glyphs,
                int font, const ColorScheme& scheme) {
  kPaintCells[font](frame, under, g, region, cells, glyphs, scheme);
}

}  // namespace ovra::viewer::screen
