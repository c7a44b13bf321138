#include "viewer/images/direct_bmp.h"

#include "viewer/images/picture_block.h"

namespace ovra::images {
namespace {

uint32_t readU32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

}  // namespace

bool readDirectBmp(const uint8_t* file, size_t loaded, uint64_t fileSize, DirectBmp& bmp) {
  if (loaded < kDirectBmpDataOffset || fileSize > kDirectBmpFileBytes) return false;
  const uint8_t* info = file + 14;
  const int32_t width = int32_t(readU32(info + 4));
  const int32_t height = int32_t(readU32(info + 8));
  const uint32_t bitCount = uint32_t(info[14] | info[15] << 8);
  const uint32_t compression = readU32(info + 16);
  if (file[0] != 'B' || file[1] != 'M' || readU32(file + 10) != kDirectBmpDataOffset ||
      readU32(info) != 40 || bitCount != 32 || compression != 0)
    return false;
  if (width <= 0 || height == 0 || height == INT32_MIN) return false;
  bmp.width = uint32_t(width);
  bmp.height = uint32_t(height < 0 ? -height : height);
  bmp.topDown = height < 0;
  const uint64_t pixelBytes = uint64_t(bmp.width) * bmp.height * 4;
  return pixelBytes <= fileSize - kDirectBmpDataOffset;
}

}  // namespace ovra::images
