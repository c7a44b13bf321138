/*
 * Paints a region of cells one text row at a time: it resolves the scheme into color tables, finds
 * the row's place in the pixel buffers and passes both to the row painter's function for the font.
 * A row lying on a single background color gets a table with that color filled in, so the painter
 * need not read the pixels below. The tables last for one paint, the default painter for the whole
 * run.
 */
#include "viewer/screen/cell_renderer.h"

#include <cstring>

#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

// The color tables of one paint: the scheme's own, and the last one made for a plain color under
// a text row (a screen's rows lie on at most two).
class ColorTables {
 public:
  explicit ColorTables(const ColorScheme& scheme)
      : scheme_(scheme), transparent_(cellColorTable(scheme, 0)) {}

  const CellColorTable& transparent() const { return transparent_; }

  // Only the latest table is kept, so a returned reference changes its contents when another color
  // is asked for. paintCells paints each row before it asks for the next.
  const CellColorTable& over(uint32_t under) {
    // plainMade_ is needed because a first request for color 0 would match the initial plainUnder_
    // and return an empty table.
    if (!plainMade_ || plainUnder_ != under) {
      plain_ = cellColorTable(scheme_, under);
      plainUnder_ = under;
      plainMade_ = true;
    }
    return plain_;
  }

 private:
  const ColorScheme& scheme_;
  CellColorTable transparent_;
  CellColorTable plain_{};
  uint32_t plainUnder_ = 0;
  bool plainMade_ = false;
};

// The painter is chosen once, at the first use: the widest of kernelFeatures() (in the sanitizer
// tree, OVRA_PORTABLE_RENDER keeps the portable one, so its runs cover that form).
const RowPainter& activePainter() {
#if defined(OVRA_PORTABLE_RENDER)
  static const RowPainter painter = rowPainters().front();
#else
  static const RowPainter painter = rowPainters(kernelFeatures()).back();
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

CellColorTable cellColorTable(const ColorScheme& scheme, uint32_t under) {
  CellColorTable t;
  for (size_t i = 0; i < kPaletteIndices; ++i) {
    // Reverses paletteIndexOf: index bit 0x20 moves back up to attribute bit 0x40, so colorsOf can
    // apply the swap.
    const uint8_t attribute = uint8_t((i & kAttributeEntryMask) | (i & 0x20) << 1);
    const CellColors c = colorsOf(attribute, scheme);
    t.foreground[i] = c.foreground ? c.foreground : under;
    t.background[i] = c.background ? c.background : under;
    // Tests the scheme's own color, since t.background may already hold `under`. With a
    // transparent background both colors of a space become equal, and its glyph bits no longer
    // matter.
    t.spaceForeground[i] = c.background ? t.foreground[i] : t.background[i];
  }
  return t;
}

void paintCells(const RowPainter& painter, const PixelSurface& frame, const PixelSurface& under,
                const ScreenGeometry& g, const ScreenRegion& region, const CellScreen& cells,
                const GlyphArea& glyphs, int font, const ColorScheme& scheme,
                const BackgroundRows* underRows) {
  ColorTables tables(scheme);
  const PaintRow paintRow = painter.byFont[size_t(font)];
  const int left = cellLeftPixel(g, region.firstColumn);
  for (int r = region.firstRow; r < region.firstRow + region.rowCount; ++r) {
    const int y = cellBottomRow(g, r);
    // The row has one stride, taken from the frame, for both buffers, so `under` must have the
    // same row length as the frame.
    TextRow row{cells.row(r) + region.firstColumn, region.columnCount, &tables.transparent(),
                glyphs.glyph(font, 0), frame.row(y) + left, under.row(y) + left,
                size_t(frame.width)};
    // Compares only the lowest and highest pixel rows, for instance 32 and 47 for a 16-pixel cell
    // at y 32, and so relies on no other color lying between them.
    if (underRows && underRows->at(y) == underRows->at(y + g.cellHeight - 1)) {
      row.colors = &tables.over(underRows->at(y));
      row.under = nullptr;
    }
    paintRow(row);
  }
}

void paintCells(const PixelSurface& frame, const PixelSurface& under, const ScreenGeometry& g,
                const ScreenRegion& region, const CellScreen& cells, const GlyphArea& glyphs,
                int font, const ColorScheme& scheme, const BackgroundRows* underRows) {
  paintCells(activePainter(), frame, under, g, region, cells, glyphs, font, scheme, underRows);
}

}  // namespace ovra::viewer::screen
