/*
 * Serialises glyph bitmaps at the end of the caller's buffer, so successive calls lay their blocks
 * end to end.
 */
#include "tools/fontgen/ovf_file.h"

#include "common/byte_reader.h"

namespace ovra::fontgen {

void appendGlyphBlock(const std::vector<Bitmap>& glyphs, std::vector<uint8_t>& file) {
  for (const Bitmap& glyph : glyphs) {
    for (int k = 0; k < glyph.height; ++k) {
      uint8_t row[2];
      // For height 16, k = 0 takes rows[15].
      storeLe16(row, uint16_t(glyph.rows[size_t(glyph.height - 1 - k)]));
      file.insert(file.end(), row, row + 2);
    }
  }
}

}  // namespace ovra::fontgen
