#include "tools/fontgen/ovf_file.h"

namespace ovra::fontgen {

void appendGlyphBlock(const std::vector<Bitmap>& glyphs, std::vector<uint8_t>& file) {
  for (const Bitmap& glyph : glyphs) {
    for (int k = 0; k < glyph.height; ++k) {
      const uint32_t row = glyph.rows[size_t(glyph.height - 1 - k)];
      file.push_back(uint8_t(row & 0xFF));
      file.push_back(uint8_t((row >> 8) & 0xFF));
    }
  }
}

}  // namespace ovra::fontgen
