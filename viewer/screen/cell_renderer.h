#pragma once
// Turns cells into pixels: each cell's glyph drawn with the two colors of its palette entry, where
// a color of 0 leaves the pixel underneath showing.

#include "viewer/screen/cell_rows.h"
#include "viewer/screen/cell_screen.h"
#include "viewer/screen/color_schemes.h"
#include "viewer/screen/fonts.h"
#include "viewer/screen/pixel_buffers.h"

namespace ovra::viewer::screen {

// The entry's colors, swapped by the reverse bit.
inline CellColors colorsOf(uint8_t attribute, const ColorScheme& scheme) {
  const PaletteEntry& e = scheme[attribute & kAttributeEntryMask];
  if (attribute & kAttributeReverse) return {e.background, e.foreground};
  return {e.foreground, e.background};
}

// Copies the region's pixel rectangle (the cells, not the margins) from the background.
void copyRegionBackground(const PixelSurface& frame, const PixelSurface& background,
                          const ScreenGeometry& g, const ScreenRegion& region);

// The colors of every palette index of the scheme, with `under` in place of the transparent ones
// (an under of 0 leaves them transparent).
CellColorTable cellColorTable(const ColorScheme& scheme, uint32_t under);

// Paints every cell of the region in `font` (an index of kFontTable matching the geometry's cell
// size) into the frame, over the pixels of `under` (the background, or the frame itself when a
// picture lies in it): one pass that both lays the background and draws the glyphs. A transparent
// color, and a whole space whose background is transparent, show `under`. When `underRows` says
// which color each of under's pixel rows holds (the background), a text row lying on one color
// takes it from there instead of reading under. Runs the widest row painter this processor has.
void paintCells(const PixelSurface& frame, const PixelSurface& under, const ScreenGeometry& g,
                const ScreenRegion& region, const CellScreen& cells, const GlyphArea& glyphs,
                int font, const ColorScheme& scheme, const BackgroundRows* underRows = nullptr);

// The same with the given row painter (one of rowPainters()).
void paintCells(const RowPainter& painter, const PixelSurface& frame, const PixelSurface& under,
                const ScreenGeometry& g, const ScreenRegion& region, const CellScreen& cells,
                const GlyphArea& glyphs, int font, const ColorScheme& scheme,
                const BackgroundRows* underRows = nullptr);

}  // namespace ovra::viewer::screen
