#pragma once
// The one block of memory a picture lives in, taken for every picture and given back before the
// next: a bitmap header, the decoded pixels (32-bit, bottom-up rows, blue, green, red, alpha), a
// gap, a second header and the room for the zoomed-out copy (a half-size copy and its halvings,
// made in place). A TGA file too large for the file window is read into the block's tail and
// decoded from there into the front.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/dib_factory.h"
#include "platform/heap.h"

namespace ovra::images {

// The viewer's own decoders take pictures up to this many pixels; the system loader up to the
// second limit; a directly copied BMP file may have this many bytes.
constexpr uint64_t kOwnDecoderPixels = 6'500'000;
constexpr uint64_t kSystemLoaderPixels = 16'800'000;
constexpr uint64_t kDirectBmpFileBytes = 50'400'000;

// Owns its memory: it goes back to the heap it came from when the block is released, given a new
// picture, or destroyed.
struct PictureBlock {
  uint8_t* bytes = nullptr;
  size_t size = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  platform::Heap* heap = nullptr;  // where `bytes` came from

  PictureBlock() = default;
  PictureBlock(PictureBlock&& other) noexcept { *this = std::move(other); }
  PictureBlock& operator=(PictureBlock&& other) noexcept;
  PictureBlock(const PictureBlock&) = delete;
  PictureBlock& operator=(const PictureBlock&) = delete;
  ~PictureBlock() { release(); }

  // Gives the memory back; the block is then empty.
  void release();

  size_t pixelBytes() const { return size_t(width) * height * 4; }
  uint32_t* pixels() const;        // the decoded picture
  uint32_t* scaledPixels() const;  // the zoomed-out copy
  platform::BitmapInfoHeader* header() const;
  platform::BitmapInfoHeader* scaledHeader() const;
};

// Takes a block for a picture of width x height (both at least 1), giving back the one held
// before; false, with nothing held, when the heap cannot give it or its size does not fit the
// address space.
bool allocatePictureBlock(PictureBlock& block, platform::Heap& heap, uint32_t width, uint32_t height);

// The 32-bit bottom-up header of a picture (or of its zoomed-out copy) of that size.
platform::BitmapInfoHeader pictureHeader(uint32_t width, uint32_t height);

// Swaps the rows end for end (a picture stored top-down becomes bottom-up).
void flipRows(uint32_t* pixels, uint32_t width, uint32_t height);

}  // namespace ovra::images
