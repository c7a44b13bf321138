#include "viewer/screen/cell_renderer.h"

#include <cstring>

#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

// A space on a transparent background paints nothing, whatever its glyph holds.
AttributeColors attributeColors(const ColorScheme& scheme) {
  AttributeColors colors;
  for (int a = 0; a < 256; ++a) {
    const CellColors c = colorsOf(uint8_t(a), scheme);
    colors[0][size_t(a)] = c;
    colors[1][size_t(a)] = c.background == 0 ? CellColors{0, 0} : c;
  }
  return colors;
}

// The painter is chosen once, at the first use: the widest this processor runs (in the sanitizer
// tree, OVRA_PORTABLE_RENDER keeps the portable one, so its runs cover that form).
const RowPainter& activePainter() {
#if defined(OVRA_PORTABLE_RENDER)
  static const RowPainter painter = rowPainters().front();
#else
  static const RowPainter painter = rowPainters().back();
#endif
  return painter;
}

}  // namespace

void copyRegionBackground(const PixelSurface& frame, const PixelSurface& background,
                          const ScreenGeometry& g, const ScreenRegion& region) {
  const int bottom = regionBottomRow(g, region);
  const int left = cellLeftPixel(g, region.firstColumn);
  const size_t bytes = size_t(region.columnCount) * size_t(g.cellWidth) * 4;
  for (int y = bottom; y < bottom + regionPixelRows(g, region); ++y)
    std::memcpy(frame.row(y) + left, background.row(y) + left, bytes);
}

void paintCells(const RowPainter& painter, const PixelSurface& frame, const PixelSurface& under,
                const ScreenGeometry& g, const ScreenRegion& region, const CellScreen& cells,
                const GlyphArea& glyphs, int font, const ColorScheme& scheme) {
  const AttributeColors colors = attributeColors(scheme);
  const PaintRow paintRow = painter.byFont[size_t(font)];
  const int left = cellLeftPixel(g, region.firstColumn);
  for (int r = region.firstRow; r < region.firstRow + region.rowCount; ++r) {
    const int y = cellBottomRow(g, r);
    paintRow({cells.row(r) + region.firstColumn, region.columnCount, &colors,
              glyphs.glyph(font, 0), frame.row(y) + left, under.row(y) + left,
              size_t(frame.width)});
  }
}

void paintCells(const PixelSurface& frame, const PixelSurface& under, const ScreenGeometry& g,
                const ScreenRegion& region, const CellScreen& cells, const GlyphArea& glyphs,
                int font, const ColorScheme& scheme) {
  paintCells(activePainter(), frame, under, g, region, cells, glyphs, font, scheme);
}

}  // namespace ovra::viewer::screen
