#pragma once
// The eight bitmap fonts: a fixed table of cell sizes, and their glyphs as shipped in Ovra.ovf
// (the eight glyph blocks in table order; 512 glyphs per font, OEM set then ANSI set; each glyph
// one 16-bit little-endian word per pixel row, bottom row first, bit 0 the leftmost pixel).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace ovra::viewer::screen {

struct FontDescriptor {
  const char* name;  // two digits of width, two of height
  int width;
  int height;
  int bytesPerCell;      // in the frame buffer: width x height x 4
  uint32_t glyphOffset;  // of the glyph block in Ovra.ovf
  uint32_t glyphBytes;
};

constexpr int kFontCount = 8;
constexpr int kGlyphsPerFont = 512;
constexpr int kAnsiGlyphBase = 256;
constexpr uint32_t kFontFileBytes = 98'304;

using FontTable = std::array<FontDescriptor, kFontCount>;

constexpr FontTable kFontTable = {{
    {"0406", 4, 6, 96, 0, 6'144},
    {"0512", 5, 12, 240, 6'144, 12'288},
    {"0609", 6, 9, 216, 18'432, 9'216},
    {"0711", 7, 11, 308, 27'648, 11'264},
    {"0808", 8, 8, 256, 38'912, 8'192},
    {"0812", 8, 12, 384, 47'104, 12'288},
    {"1018", 10, 18, 720, 59'392, 18'432},
    {"1220", 12, 20, 960, 77'824, 20'480},
}};

// Each font's glyph block follows the one before it, sized for its glyphs, and together they fill
// the font file.
constexpr bool blocksFillTheFontFile(const FontTable& table) {
  uint32_t next = 0;
  for (const FontDescriptor& f : table) {
    if (f.glyphOffset != next || f.glyphBytes != uint32_t(kGlyphsPerFont * f.height * 2) ||
        f.bytesPerCell != f.width * f.height * 4)
      return false;
    next += f.glyphBytes;
  }
  return next == kFontFileBytes;
}
static_assert(blocksFillTheFontFile(kFontTable), "the font table must describe the font file block by block");

constexpr int kDefaultFont = 1;  // "0512"

// Index in kFontTable of the font with this four-character name, or -1.
int findFont(std::string_view name);

// Zero rows after the last glyph, so that a renderer may read any glyph's rows with whole-vector
// loads of 16 or 32 rows.
constexpr size_t kGlyphReadSlack = 16;

// The glyphs of all eight fonts, each row word already cut to its font's width so the renderer can
// use it as a pixel mask as it stands.
struct GlyphArea {
  std::array<uint16_t, kFontFileBytes / 2 + kGlyphReadSlack> rows{};

  const uint16_t* glyph(int font, int glyphNumber) const {
    const FontDescriptor& f = kFontTable[size_t(font)];
    return rows.data() + f.glyphOffset / 2 + size_t(glyphNumber) * size_t(f.height);
  }
};

// Fills the area from the bytes of a font file; bytes past `size` (a short file) leave their
// glyph rows zero, so those characters show only their background.
void loadGlyphArea(GlyphArea& area, const uint8_t* bytes, size_t size);

// Reads the font file at `path` into the area; a missing or short file leaves the missing glyphs
// zero. False when the file could not be opened or read.
bool readFontFile(platform::FileSystem& files, const std::string& path, GlyphArea& area);

}  // namespace ovra::viewer::screen
