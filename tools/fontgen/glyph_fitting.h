#pragma once
// Fitting a glyph of one cell size into a cell of another: placed at a fixed offset (padding or
// cropping), with line-drawing glyphs stretched to the cell edges so that they join their
// neighbours, and nearest-neighbour scaling as the last resort.

#include "tools/fontgen/bitmap.h"

namespace ovra::fontgen {

// Where the source cell's top-left pixel lands in the target cell (negative values crop).
struct Placement {
  int dx = 0;
  int dy = 0;
};

// Ordinary glyphs keep their shape; lines (box drawing, solid blocks, and the few symbols drawn
// to the cell edges) must reach the edges;
// shades are dither patterns that repeat every second row and column.
enum class GlyphKind { Ordinary, Line, Shade };

GlyphKind glyphKind(char32_t c);

// Places `source` at `placement` in a width x height cell. An ordinary glyph whose ink the
// placement would cut is moved just enough to lie whole inside the cell; false when its ink is
// larger than the cell. Lines and shades keep the placement, and where the target cell is larger
// their edge rows and columns are repeated out to its edges.
bool fitGlyph(const Bitmap& source, GlyphKind kind, Placement placement, int width, int height,
              Bitmap& out);

// The placement that centres a source cell in a target cell (rounding towards the top left).
Placement centred(int sourceWidth, int sourceHeight, int width, int height);

// Resampling (by covered area) into a width x height cell. Lines and shades resample the whole
// cell, so they keep reaching its edges; an ordinary glyph's ink is shrunk (never enlarged) into
// the cell less its last column and row, the gap a font leaves between characters, and centred.
Bitmap scaleGlyph(const Bitmap& source, GlyphKind kind, int width, int height);

}  // namespace ovra::fontgen
