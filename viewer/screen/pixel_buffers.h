#pragma once
// The two pixel buffers of the window, both 32-bit 0xAARRGGBB pixels stored bottom-up (the first
// row in memory is the window's bottom row) with a row stride of W pixels:
// - the frame buffer, preceded by the BITMAPINFOHEADER that describes it, in one block that a
//   single SetDIBitsToDevice hands to the window;
// - the background buffer: what lies under the cells (margins, frame color and shade), preceded by
//   a scratch area used while the background is painted.
// Both are allocated once, zero-filled, at their largest size, and never reallocated.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "viewer/screen/screen_geometry.h"

namespace ovra::viewer::screen {

constexpr uint32_t kBackgroundScratchBytes = 32'768;

// A rectangle of bottom-up pixels the drawing code works on.
struct PixelSurface {
  uint32_t* pixels;
  int width;
  int height;

  uint32_t* row(int fromBottom) const { return pixels + size_t(fromBottom) * size_t(width); }
};

class PixelBuffers {
 public:
  // False when either block cannot be had; nothing is kept then.
  bool allocate();
  bool allocated() const { return frameBlock_ != nullptr; }

  // The BITMAPINFOHEADER (40 bytes) followed by the pixels: what the paint call receives.
  const uint8_t* header() const { return reinterpret_cast<const uint8_t*>(frameBlock_.get()); }
  const uint32_t* framePixels() const { return frameBlock_.get() + kHeaderWords; }
  // Describes a W x H frame: biSize 40, biWidth W, biHeight +H, one plane, 32 bits, BI_RGB.
  void writeHeader(int width, int height);

  PixelSurface frame(const ScreenGeometry& g) {
    return {frameBlock_.get() + kHeaderWords, g.width, g.height};
  }
  PixelSurface background(const ScreenGeometry& g) {
    return {backgroundBlock_.get() + kScratchWords, g.width, g.height};
  }
  uint32_t* scratch() { return backgroundBlock_.get(); }
  // Every pixel the frame block can hold, for filling it whole.
  uint32_t* frameCapacity() { return frameBlock_.get() + kHeaderWords; }

 private:
  static constexpr size_t kHeaderWords = kBitmapHeaderBytes / 4;
  static constexpr size_t kScratchWords = kBackgroundScratchBytes / 4;
  std::unique_ptr<uint32_t[]> frameBlock_;
  std::unique_ptr<uint32_t[]> backgroundBlock_;
};

}  // namespace ovra::viewer::screen
