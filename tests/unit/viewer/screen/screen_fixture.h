#pragma once
// A laid-out screen for the tests, and reading its pixels by window coordinates counted from the
// top, as a user sees them, independent of the renderer's own bottom-up arithmetic.

#include <memory>
#include <string>
#include <vector>

#include "viewer/screen/screen.h"

namespace ovra::viewer::screen::testing {

inline std::unique_ptr<Screen> laidOutScreen(const char* font, int columns, int rows) {
  auto s = std::make_unique<Screen>();
  selectFont(*s, font);
  s->geometry.columns = columns;
  s->geometry.rows = rows;
  if (!LayoutScreen(*s, 0)) return nullptr;
  return s;
}

// Pixel (x, y) of the frame with y counted from the window's top.
inline uint32_t pixelAt(const Screen& s, int x, int y) {
  const int w = s.geometry.width;
  return s.frameBuffer.pixels()[size_t(s.geometry.height - 1 - y) * size_t(w) + size_t(x)];
}

// The characters of a screen row, all columns.
inline std::string rowText(const Screen& s, int row) {
  std::string text;
  for (int c = 0; c < s.geometry.columns; ++c) text += char(s.cells.row(row)[c].character);
  return text;
}

// A hand-made font file image: every byte zero except the glyph rows set by the test.
struct FontImage {
  std::string bytes = std::string(kFontFileBytes, '\0');

  void setGlyph(int font, int glyph, const std::vector<uint16_t>& rowsFromBottom) {
    const FontDescriptor& f = kFontTable[size_t(font)];
    size_t at = f.glyphOffset + size_t(glyph) * size_t(f.height) * 2;
    for (uint16_t word : rowsFromBottom) {
      bytes[at++] = char(word & 0xFF);
      bytes[at++] = char(word >> 8);
    }
  }
  void loadInto(Screen& s) const {
    loadGlyphArea(s.glyphs, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
};

}  // namespace ovra::viewer::screen::testing
