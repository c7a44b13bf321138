/*
 * Lays out a picture's single allocation and owns it. The accessors compute every address from
 * `bytes` and the current width and height, so nothing is stored that could go stale when a block
 * is moved. allocatePictureBlock fills in those fields and both headers; the decoders then write
 * the pixels, and the zoom code reuses the space behind them.
 */
#include "viewer/images/picture_block.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace ovra::images {
namespace {

constexpr size_t kHeaderBytes = sizeof(platform::BitmapInfoHeader);
// 662 bytes would do; 664 keeps the scaled pixels 4-byte aligned.
constexpr size_t kGapBytes = 664;
constexpr uint64_t kExtraBytes = 768;  // both headers and the gap, with room to spare
static_assert(2 * kHeaderBytes + kGapBytes <= kExtraBytes, "the headers and the gap fit");

}  // namespace

PictureBlock& PictureBlock::operator=(PictureBlock&& other) noexcept {
  // Without this test a self-move would free the memory and then lose the picture.
  if (this != &other) {
    release();
    bytes = std::exchange(other.bytes, nullptr);
    size = std::exchange(other.size, 0);
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    heap = std::exchange(other.heap, nullptr);
  }
  return *this;
}

void PictureBlock::release() {
  // A null heap marks an empty or moved-from block, so releasing twice is harmless.
  if (heap) heap->release(bytes);
  bytes = nullptr;
  size = 0;
  width = height = 0;
  heap = nullptr;
}

uint32_t* PictureBlock::pixels() const { return reinterpret_cast<uint32_t*>(bytes + kHeaderBytes); }

platform::BitmapInfoHeader* PictureBlock::scaledHeader() const {
  return reinterpret_cast<platform::BitmapInfoHeader*>(bytes + kHeaderBytes + pixelBytes() + kGapBytes);
}

uint32_t* PictureBlock::scaledPixels() const {
  return reinterpret_cast<uint32_t*>(bytes + 2 * kHeaderBytes + pixelBytes() + kGapBytes);
}

platform::BitmapInfoHeader* PictureBlock::header() const {
  return reinterpret_cast<platform::BitmapInfoHeader*>(bytes);
}

bool allocatePictureBlock(PictureBlock& block, platform::Heap& heap, uint32_t width, uint32_t height) {
  block.release();
  const uint64_t pixelBytes = uint64_t(width) * height * 4;
  // Half the pixel bytes again follow the pixels: 100 x 100 takes 40000 + 20000 + 768 = 60768
  // bytes, while the half-size copy needs only 10000.
  const uint64_t size = pixelBytes / 2 * 3 + kExtraBytes;
  if (width == 0 || height == 0 || pixelBytes > kSystemLoaderPixels * 4 || size > SIZE_MAX) return false;
  block.bytes = static_cast<uint8_t*>(heap.allocate(size_t(size)));
  if (!block.bytes) return false;
  block.heap = &heap;
  block.size = size_t(size);
  // The size must be set before scaledHeader() is called, since its address depends on
  // pixelBytes().
  block.width = width;
  block.height = height;
  *block.header() = pictureHeader(width, height);
  *block.scaledHeader() = pictureHeader(width, height);
  return true;
}

platform::BitmapInfoHeader pictureHeader(uint32_t width, uint32_t height) {
  platform::BitmapInfoHeader h;
  h.width = int32_t(width);
  h.height = int32_t(height);
  h.bitCount = 32;
  return h;
}

void flipRows(uint32_t* pixels, uint32_t width, uint32_t height) {
  // With 5 rows this swaps 0 with 4 and 1 with 3; the middle row stays, and a single row is left
  // alone.
  for (uint32_t top = 0, bottom = height; top + 1 < bottom; ++top, --bottom)
    std::swap_ranges(pixels + size_t(top) * width, pixels + size_t(top + 1) * width,
                     pixels + size_t(bottom - 1) * width);
}

}  // namespace ovra::images
