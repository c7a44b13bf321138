#include "viewer/screen/fonts.h"

#include <vector>

#include "common/byte_reader.h"

namespace ovra::viewer::screen {

int findFont(std::string_view name) {
  for (int i = 0; i < kFontCount; ++i)
    if (name == kFontTable[size_t(i)].name) return i;
  return -1;
}

void loadGlyphArea(GlyphArea& area, const uint8_t* bytes, size_t size) {
  area.rows.fill(0);
  if (size > kFontFileBytes) size = kFontFileBytes;
  for (const FontDescriptor& f : kFontTable) {
    const uint16_t mask = uint16_t((1u << f.width) - 1);
    for (uint32_t at = f.glyphOffset; at < f.glyphOffset + f.glyphBytes && at < size; at += 2) {
      // A file cut after a row's low byte still gives that byte.
      const uint16_t row = at + 1 < size ? loadLe16(bytes + at) : bytes[at];
      area.rows[at / 2] = uint16_t(row & mask);
    }
  }
}

bool readFontFile(platform::FileSystem& files, const std::string& path, GlyphArea& area) {
  std::vector<uint8_t> bytes(kFontFileBytes);
  uint32_t done = 0;
  auto file = files.open(path, {platform::AccessRead, platform::ShareReadWrite,
                                platform::Disposition::OpenExisting, platform::FileHint::None});
  // A file can deliver its bytes in several reads; take what there is, up to the full size.
  bool readable = file != nullptr;
  while (readable && done < kFontFileBytes) {
    uint32_t got = 0;
    readable = file->read(bytes.data() + done, kFontFileBytes - done, got);
    if (got == 0) break;
    done += got;
  }
  loadGlyphArea(area, bytes.data(), done);
  return readable;
}

}  // namespace ovra::viewer::screen
