/*
 * Decodes a PNG file with libpng and widens its pixels, direct or palette, to 32-bit values,
 * walking the rows from last to first.
 */
#include "rgba_png_reference.h"

#include <fstream>
#include <iterator>

#include "png/libpng_reference.h"

namespace ovra::images::test {

bool readPngBottomUp(const std::string& file, RgbaPicture& picture) {
  std::ifstream in(file, std::ios::binary);
  const ReferenceBitmap bitmap =
      decodeWithLibpng({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
  if (!bitmap.ok) return false;
  picture.width = bitmap.width;
  picture.height = bitmap.height;
  picture.pixels.clear();
  // Taken from the total size, so any row padding is included.
  const size_t stride = bitmap.bits.size() / bitmap.height;
  for (uint32_t y = bitmap.height; y-- > 0;) {
    const uint8_t* row = bitmap.bits.data() + y * stride;
    for (uint32_t x = 0; x < bitmap.width; ++x) {
      if (bitmap.bitCount >= 24) {
        const uint8_t* p = row + x * (bitmap.bitCount / 8);
        const uint32_t alpha = bitmap.bitCount == 32 ? p[3] : 0xFF;
        picture.pixels.push_back(p[0] | p[1] << 8 | p[2] << 16 | alpha << 24);
        continue;
      }
      const uint32_t bit = x * bitmap.bitCount;
      // Leftmost pixels sit in the high bits: at 4 bits, x = 1 gives bit 4 and shift 0, the low
      // half of byte 0.
      const uint32_t index = row[bit / 8] >> (8 - bitmap.bitCount - bit % 8) & ((1u << bitmap.bitCount) - 1);
      picture.pixels.push_back(bitmap.palette[index] | 0xFF000000);
    }
  }
  return true;
}

}  // namespace ovra::images::test
