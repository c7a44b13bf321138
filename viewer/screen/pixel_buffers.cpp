#include "viewer/screen/pixel_buffers.h"

#include <new>

namespace ovra::viewer::screen {
namespace {

void putLittle(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = uint8_t(value >> (8 * i));
}

}  // namespace

bool PixelBuffers::allocate() {
  std::unique_ptr<uint32_t[]> frame(new (std::nothrow) uint32_t[kFrameBlockBytes / 4]());
  std::unique_ptr<uint32_t[]> background(
      new (std::nothrow) uint32_t[(kBackgroundScratchBytes + kFrameBlockBytes) / 4]());
  if (!frame || !background) return false;
  frameBlock_ = std::move(frame);
  backgroundBlock_ = std::move(background);
  return true;
}

void PixelBuffers::writeHeader(int width, int height) {
  uint8_t* h = reinterpret_cast<uint8_t*>(frameBlock_.get());
  for (uint32_t i = 0; i < kBitmapHeaderBytes; ++i) h[i] = 0;
  putLittle(h + 0, kBitmapHeaderBytes, 4);  // biSize
  putLittle(h + 4, uint32_t(width), 4);     // biWidth
  putLittle(h + 8, uint32_t(height), 4);    // biHeight, positive: bottom-up rows
  putLittle(h + 12, 1, 2);                  // biPlanes
  putLittle(h + 14, 32, 2);                 // biBitCount; biCompression 0 is BI_RGB
}

}  // namespace ovra::viewer::screen
