#pragma once
// The two pixel buffers of the window, both 32-bit 0xAARRGGBB pixels stored bottom-up (the first
// row in memory is the window's bottom row) with a row stride of W pixels. Both are allocated once,
// zero-filled, at their largest size, and never reallocated: the pixel budget keeps every
// permitted screen inside them.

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

// The window's pixels, preceded by the BITMAPINFOHEADER that describes them, in one block that a
// single SetDIBitsToDevice hands to the window.
class FrameBuffer {
 public:
  bool allocate();  // false when the memory cannot be had
  bool allocated() const { return block_ != nullptr; }
  void release() { block_.reset(); }

  // Describes a W x H frame: biSize 40, biWidth W, biHeight +H, one plane, 32 bits, BI_RGB.
  void writeHeader(int width, int height);
  const uint8_t* header() const { return reinterpret_cast<const uint8_t*>(block_.get()); }
  const uint32_t* pixels() const { return block_.get() + kHeaderWords; }
  PixelSurface surface(const ScreenGeometry& g) {
    return {block_.get() + kHeaderWords, g.width, g.height};
  }
  // Every pixel the block can hold takes `color`.
  void fillCapacity(uint32_t color);

 private:
  static constexpr size_t kHeaderWords = kBitmapHeaderBytes / 4;
  std::unique_ptr<uint32_t[]> block_;
};

// The background's colors: every pixel row one color, the frame shade in the lowest shadeRows
// rows and the frame color above them.
struct BackgroundRows {
  int shadeRows = 0;
  uint32_t shade = 0;
  uint32_t frame = 0;

  uint32_t at(int fromBottom) const { return fromBottom < shadeRows ? shade : frame; }
};

// What lies under the cells (margins, frame color and shade), preceded by a scratch area used
// while the background is painted.
class BackgroundBuffer {
 public:
  BackgroundRows rows;  // what the pixels were last painted with

  bool allocate();
  bool allocated() const { return block_ != nullptr; }
  void release() { block_.reset(); }
  PixelSurface surface(const ScreenGeometry& g) {
    return {block_.get() + kScratchWords, g.width, g.height};
  }
  uint32_t* scratch() { return block_.get(); }

 private:
  static constexpr size_t kScratchWords = kBackgroundScratchBytes / 4;
  std::unique_ptr<uint32_t[]> block_;
};

}  // namespace ovra::viewer::screen
