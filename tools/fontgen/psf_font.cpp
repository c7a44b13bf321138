// PSF, the console font format of Linux: a header, the glyph bitmaps (rows of whole bytes, most
// significant bit leftmost) and a table giving each glyph the Unicode characters it shows.

#include <cstdint>
#include <vector>

#include "common/byte_reader.h"
#include "tools/fontgen/source_font.h"

namespace ovra::fontgen {
namespace {

constexpr uint32_t kPsf1Magic = 0x0436;
constexpr uint32_t kPsf1Mode512 = 0x01;
constexpr uint32_t kPsf1ModeHasTable = 0x06;
constexpr uint32_t kPsf1Separator = 0xFFFF;
constexpr uint32_t kPsf1StartSequence = 0xFFFE;

constexpr uint32_t kPsf2Magic = 0x864AB572;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSequence = 0xFE;

struct Layout {
  uint32_t glyphCount = 0, glyphBytes = 0, width = 0, height = 0;
  size_t glyphsAt = 0;
  bool hasTable = false;
};

Bitmap glyphAt(const std::vector<uint8_t>& bytes, const Layout& l, uint32_t index) {
  Bitmap cell(int(l.width), int(l.height));
  const size_t rowBytes = (l.width + 7) / 8;
  const uint8_t* glyph = bytes.data() + l.glyphsAt + size_t(index) * l.glyphBytes;
  for (uint32_t y = 0; y < l.height; ++y) {
    for (uint32_t x = 0; x < l.width; ++x) {
      if ((glyph[y * rowBytes + x / 8] >> (7 - x % 8)) & 1) cell.set(int(x), int(y));
    }
  }
  return cell;
}

// One UTF-8 character of the version 2 table; false on a malformed sequence.
bool readUtf8(ByteReader& in, char32_t& code) {
  const uint32_t lead = in.u8();
  int more = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return false;
  code = more == 0 ? lead : lead & (0x3Fu >> more);
  while (more-- > 0) code = (code << 6) | (in.u8() & 0x3Fu);
  return in.ok();
}

// Glyph i lists its characters up to a separator; combining sequences after a start mark are
// skipped, since a cell shows single characters only. Only the first character is the glyph's
// own: the console fonts list after it the characters it merely stands in for (the arrow for
// the triangle, the single corner for the double one), which are found in another font instead.
bool readTable(const std::vector<uint8_t>& bytes, const Layout& l, size_t tableAt, bool version2,
               SourceFont& font) {
  ByteReader in(bytes);
  in.seek(tableAt);
  for (uint32_t index = 0; index < l.glyphCount; ++index) {
    bool inSequence = false;
    bool hasOwn = false;
    for (;;) {
      if (!in.has(1)) return false;
      char32_t code = 0;
      if (version2) {
        const uint8_t lead = *in.here();
        if (lead == kPsf2Separator || lead == kPsf2StartSequence) {
          in.u8();
          if (lead == kPsf2Separator) break;
          inSequence = true;
          continue;
        }
        if (!readUtf8(in, code)) return false;
      } else {
        code = in.u16();
        if (code == kPsf1Separator) break;
        if (code == kPsf1StartSequence) {
          inSequence = true;
          continue;
        }
      }
      if (!inSequence && !hasOwn) {
        hasOwn = true;
        if (font.glyphs.count(code) == 0) font.glyphs[code] = glyphAt(bytes, l, index);
      }
    }
  }
  return in.ok();
}

}  // namespace

bool parsePsf(const std::vector<uint8_t>& bytes, SourceFont& font) {
  ByteReader in(bytes);
  Layout l;
  bool version2 = false;
  if (in.u16() == kPsf1Magic) {
    const uint32_t mode = in.u8();
    l.height = in.u8();
    l.width = 8;
    l.glyphBytes = l.height;
    l.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    l.hasTable = (mode & kPsf1ModeHasTable) != 0;
    l.glyphsAt = 4;
  } else {
    in.seek(0);
    if (in.u32() != kPsf2Magic) return false;
    version2 = true;
    in.u32();  // version
    l.glyphsAt = in.u32();
    l.hasTable = (in.u32() & kPsf2HasTable) != 0;
    l.glyphCount = in.u32();
    l.glyphBytes = in.u32();
    l.height = in.u32();
    l.width = in.u32();
  }
  if (!in.ok() || l.width == 0 || l.width > kMaxCellWidth || l.height == 0 || l.height > 64 ||
      l.glyphBytes != (l.width + 7) / 8 * l.height || l.glyphCount > 65536 || !l.hasTable) {
    return false;
  }
  const size_t tableAt = l.glyphsAt + size_t(l.glyphCount) * l.glyphBytes;
  if (tableAt > bytes.size()) return false;
  font.width = int(l.width);
  font.height = int(l.height);
  return readTable(bytes, l, tableAt, version2, font);
}

}  // namespace ovra::fontgen
