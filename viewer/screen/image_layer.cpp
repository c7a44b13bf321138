/*
 * Copies a picture into the work area, clipped on each axis by place and then written row by row.
 * Source and frame rows both run upwards, so no flip is needed.
 */
#include "viewer/screen/image_layer.h"

#include <algorithm>
#include <cstring>

#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

// One axis of the placement: where the copy starts in the source and in the clip box, and how
// many pixels it covers.
struct Span {
  int64_t source;
  int64_t destination;
  int64_t length;
};

// With offset -5, source 20 and clip 10, the copy starts at source 5 and covers 10. An offset past
// the clip box gives a length of zero or less, which the caller must test.
Span place(int offset, int sourceLength, int clipLength) {
  Span s{0, offset, sourceLength};
  if (offset < 0) {
    s.source = -int64_t(offset);
    s.destination = 0;
    s.length = sourceLength + int64_t(offset);
  }
  s.length = std::min<int64_t>(s.length, clipLength - s.destination);
  return s;
}

}  // namespace

void drawImageLayer(const PixelSurface& frame, const ScreenGeometry& g, const ImageLayer& layer) {
  if (!layer.pixels) return;
  const int clipBottom = cellBottomRow(g, kTopControlRows + g.workAreaRows - 1) + 1;
  const int clipLeft = kLeftMargin;
  const Span x = place(layer.offsetX, layer.width, g.columns * g.cellWidth);
  // The 2 leaves out the lowest pixel row, already skipped by clipBottom, and the top one.
  const Span y = place(layer.offsetY, layer.height, g.workAreaRows * g.cellHeight - 2);
  if (x.length <= 0 || y.length <= 0) return;
  for (int64_t row = 0; row < y.length; ++row) {
    const uint32_t* from = layer.pixels + size_t(y.source + row) * size_t(layer.stride) + x.source;
    uint32_t* to = frame.row(int(clipBottom + y.destination + row)) + clipLeft + x.destination;
    if (!layer.keyedTransparency) {
      std::memcpy(to, from, size_t(x.length) * 4);
      continue;
    }
    // Alpha only decides whether a pixel is written; nothing is blended.
    for (int64_t i = 0; i < x.length; ++i)
      if (from[i] >> 24) to[i] = from[i];
  }
}

}  // namespace ovra::viewer::screen
