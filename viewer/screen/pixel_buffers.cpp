/*
 * Allocates the frame and background blocks and writes the bitmap header that stands before the
 * frame's pixels. The allocation must have succeeded before the header is written or the capacity
 * filled, because both write through the block without checking it.
 */
#include "viewer/screen/pixel_buffers.h"

#include <algorithm>
#include <new>

namespace ovra::viewer::screen {
namespace {

void putLittle(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

bool FrameBuffer::allocate() {
  // The trailing () zero-fills the block, and nothrow turns a lack of memory into null, so the
  // caller gets false instead of an exception.
  block_.reset(new (std::nothrow) uint32_t[kFrameBlockBytes / 4]());
  return block_ != nullptr;
}

void FrameBuffer::writeHeader(int width, int height) {
  uint8_t* h = reinterpret_cast<uint8_t*>(block_.get());
  std::fill_n(h, kBitmapHeaderBytes, uint8_t(0));
  putLittle(h + 0, kBitmapHeaderBytes, 4);  // biSize
  putLittle(h + 4, uint32_t(width), 4);     // biWidth
  putLittle(h + 8, uint32_t(height), 4);    // biHeight, positive: bottom-up rows
  putLittle(h + 12, 1, 2);                  // biPlanes
  putLittle(h + 14, 32, 2);                 // biBitCount; biCompression 0 is BI_RGB
}

void FrameBuffer::fillCapacity(uint32_t color) {
  std::fill_n(block_.get() + kHeaderWords, kPixelCapacity, color);
}

bool BackgroundBuffer::allocate() {
  block_.reset(new (std::nothrow) uint32_t[(kBackgroundScratchBytes + kFrameBlockBytes) / 4]());
  return block_ != nullptr;
}

}  // namespace ovra::viewer::screen
