#pragma once
// 32-bit BMP files with a plain 40-byte info header: their pixels are already the picture block's
// layout and are copied as they are.

#include <cstddef>
#include <cstdint>

namespace ovra::images {

constexpr uint32_t kDirectBmpDataOffset = 54;

struct DirectBmp {
  uint32_t width = 0;
  uint32_t height = 0;
  bool topDown = false;  // a negative height: rows stored from the top
};

// The picture in a file of `fileSize` bytes whose first `loaded` bytes are at `file`. False unless
// the header describes uncompressed 32-bit pixels that the file holds in full and that stay within
// the limit of a directly copied file.
bool readDirectBmp(const uint8_t* file, size_t loaded, uint64_t fileSize, DirectBmp& bmp);

}  // namespace ovra::images
