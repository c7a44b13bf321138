#pragma once
// The picture under the text in graphic view: a block of bottom-up 32-bit pixels placed in the
// work area relative to its lower-left corner.

#include <cstddef>
#include <cstdint>

#include "viewer/screen/pixel_buffers.h"

namespace ovra::viewer::screen {

struct ImageLayer {
  const uint32_t* pixels = nullptr;  // bottom-up rows
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels from one row to the next
  // A positive offset moves the picture right or up; a negative one skips that many of its
  // columns or rows.
  int offsetX = 0;
  int offsetY = 0;
  bool keyedTransparency = false;  // source pixels with alpha 0 are not written
};

// Copies the layer into the work area, its lower-left corner on the work area's second-lowest
// pixel row at x = 9, clipped to the work area less one pixel row at the top and the bottom.
void drawImageLayer(const PixelSurface& frame, const ScreenGeometry& g, const ImageLayer& layer);

}  // namespace ovra::viewer::screen
