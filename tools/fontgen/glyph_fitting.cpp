#include "tools/fontgen/glyph_fitting.h"

#include <algorithm>

namespace ovra::fontgen {
namespace {

// A coordinate outside the source, brought back inside by steps of `period`: the edge row for a
// line, a row of the same phase for a dither pattern.
int wrapInside(int v, int size, int period) {
  while (v < 0) v += period;
  while (v >= size) v -= period;
  return v;
}

// How far a range [low, high] must move to lie inside [0, size).
int shiftInside(int low, int high, int size) {
  if (low < 0) return -low;
  if (high >= size) return size - 1 - high;
  return 0;
}

void stretchLines(const Bitmap& source, int period, Placement p, Bitmap& out) {
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const int sx = wrapInside(x - p.dx, source.width, period);
      const int sy = wrapInside(y - p.dy, source.height, period);
      if (source.pixel(sx, sy)) out.set(x, y);
    }
  }
}

}  // namespace

GlyphKind glyphKind(char32_t c) {
  if (c >= 0x2591 && c <= 0x2593) return GlyphKind::Shade;
  if (c >= 0x2500 && c <= 0x259F) return GlyphKind::Line;
  // The inverse bullet and circle fill their cell; the integral halves join above each other.
  if (c == 0x25D8 || c == 0x25D9 || c == 0x2320 || c == 0x2321) return GlyphKind::Line;
  return GlyphKind::Ordinary;
}

bool fitGlyph(const Bitmap& source, GlyphKind kind, Placement placement, int width, int height,
              Bitmap& out) {
  out = Bitmap(width, height);
  if (source.width < 2 || source.height < 2) return false;
  if (kind != GlyphKind::Ordinary) {
    stretchLines(source, kind == GlyphKind::Shade ? 2 : 1, placement, out);
    return true;
  }
  const InkBox ink = inkBox(source);
  if (ink.empty()) return true;
  if (ink.width() > width || ink.height() > height) return false;
  const int dx = placement.dx + shiftInside(ink.left + placement.dx, ink.right + placement.dx, width);
  const int dy = placement.dy + shiftInside(ink.top + placement.dy, ink.bottom + placement.dy, height);
  for (int y = ink.top; y <= ink.bottom; ++y) {
    for (int x = ink.left; x <= ink.right; ++x) {
      if (source.pixel(x, y)) out.set(x + dx, y + dy);
    }
  }
  return true;
}

Placement centred(int sourceWidth, int sourceHeight, int width, int height) {
  // Floor division, so that an odd difference puts the extra pixel right and below.
  const auto half = [](int d) { return d >= 0 ? d / 2 : -((1 - d) / 2); };
  return Placement{half(width - sourceWidth), half(height - sourceHeight)};
}

Bitmap scaleGlyph(const Bitmap& source, GlyphKind kind, int width, int height) {
  InkBox from{0, 0, source.width - 1, source.height - 1};
  InkBox to{0, 0, width - 1, height - 1};
  if (kind == GlyphKind::Ordinary) {
    from = inkBox(source);
    if (from.empty()) return Bitmap(width, height);
    const int w = std::min(from.width(), std::max(width - 1, 1));
    const int h = std::min(from.height(), std::max(height - 1, 1));
    to.left = (width - 1 - w) / 2;
    to.top = (height - 1 - h) / 2;
    to.right = to.left + w - 1;
    to.bottom = to.top + h - 1;
  }
  // A target pixel is set when at least half of the source area it covers is set, measured on
  // a grid of sample points; shapes keep their symmetry better than with a single sample.
  constexpr int kSamples = 8;
  Bitmap out(width, height);
  for (int y = 0; y < to.height(); ++y) {
    for (int x = 0; x < to.width(); ++x) {
      int set = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          // Sample points sit in the middle of their sub-cells, so the grid is symmetric.
          const int sx = from.left + (2 * (x * kSamples + i) + 1) * from.width() / (2 * to.width() * kSamples);
          const int sy = from.top + (2 * (y * kSamples + j) + 1) * from.height() / (2 * to.height() * kSamples);
          set += source.pixel(sx, sy) ? 1 : 0;
        }
      }
      if (2 * set >= kSamples * kSamples) out.set(to.left + x, to.top + y);
    }
  }
  return out;
}

}  // namespace ovra::fontgen
