/*
 * Accepts a BMP only when its header and the file size together show that the pixel bytes can be
 * copied unchanged, and reports size and row order for loadDirectBmp.
 */
#include "viewer/images/direct_bmp.h"

#include "common/byte_reader.h"
#include "viewer/images/picture_block.h"

namespace ovra::images {

bool readDirectBmp(const uint8_t* file, size_t loaded, uint64_t fileSize, DirectBmp& bmp) {
  if (loaded < kDirectBmpDataOffset || fileSize > kDirectBmpFileBytes) return false;
  const uint8_t* info = file + 14;
  const int32_t width = int32_t(loadLe32(info + 4));
  const int32_t height = int32_t(loadLe32(info + 8));
  const uint32_t bitCount = loadLe16(info + 14);
  const uint32_t compression = loadLe32(info + 16);
  if (file[0] != 'B' || file[1] != 'M' || loadLe32(file + 10) != kDirectBmpDataOffset ||
      loadLe32(info) != 40 || bitCount != 32 || compression != 0)
    return false;
  // INT32_MIN is refused because its negation does not fit an int32_t.
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  bmp.width = uint32_t(width);
  bmp.height = uint32_t(height < 0 ? -height : height);
  bmp.topDown = height < 0;
  const uint64_t pixelBytes = uint64_t(bmp.width) * bmp.height * 4;
  // Both factors are below 2^31, so the byte count cannot wrap in 64 bits.
  return pixelBytes <= fileSize - kDirectBmpDataOffset;
}

}  // namespace ovra::images
