/*
 * Keeps the view's level, shown size and offsets in step with the scaled copy in the block. Each
 * zoom-out halves whatever is shown now; zooming in cannot undo that, so it starts again from the
 * decoded pixels. Zooming leaves the offsets alone, and callers place the picture afterwards.
 */
#include "viewer/images/picture_view.h"

#include <algorithm>

namespace ovra::images {
namespace {

// Stops before a side would become 0: 5 x 3 halves to 2 x 1 and no further, giving level 1.
int deepestLevel(uint32_t width, uint32_t height) {
  int level = 0;
  while (level < kDeepestZoomLevel && width >= 2 && height >= 2) {
    width /= 2;
    height /= 2;
    ++level;
  }
  return level;
}

// Each channel is summed on its own, at most 1020, so the quotient fits its 8 bits and the four
// results can be joined with OR.
uint32_t average(uint32_t a, uint32_t b, uint32_t c, uint32_t d, int shift) {
  return (((a >> shift & 0xFF) + (b >> shift & 0xFF) + (c >> shift & 0xFF) + (d >> shift & 0xFF)) / 4)
         << shift;
}

int panAxis(int offset, int delta, int pictureSize, int areaSize) {
  if (pictureSize <= areaSize) return offset;
  const int64_t moved = int64_t(offset) + delta;
  // A picture 1000 wide in an area of 600 stays between -400 and -1. The 64-bit sum keeps a large
  // delta from overflowing.
  return int(std::clamp<int64_t>(moved, -(int64_t(pictureSize) - areaSize), -1));
}

int centered(int areaSize, uint32_t pictureSize) {
  const int64_t room = int64_t(areaSize) - pictureSize;
  // Division truncates toward zero, so negative room is rounded by hand: 600 - 1001 = -401 gives
  // -201, not -200.
  return int(room >= 0 ? room / 2 : -((-room + 1) / 2));
}

}  // namespace

int initialZoomLevel(uint32_t width, uint32_t height, uint32_t areaHeight) {
  const uint64_t h = height, a = areaHeight;
  // Whole-number forms of the limits: height 1000 in an area of 600 fails 4000 <= 3000 but passes
  // 2000 <= 3000, so level 1.
  const int wanted = 4 * h <= 5 * a ? 0 : 2 * h <= 5 * a ? 1 : h <= 5 * a ? 2 : 3;
  return std::min(wanted, deepestLevel(width, height));
}

void halvePixels(const uint32_t* from, uint32_t width, uint32_t height, uint32_t* to) {
  const uint32_t outWidth = width / 2, outHeight = height / 2;
  for (uint32_t y = 0; y < outHeight; ++y) {
    const uint32_t* low = from + size_t(2 * y) * width;
    const uint32_t* high = low + width;
    uint32_t* out = to + size_t(y) * outWidth;
    for (uint32_t x = 0; x < outWidth; ++x) {
      // All four inputs are read before the output is written, and the output index never passes
      // the first of them, which is what makes halving in place work.
      const uint32_t a = low[2 * x], b = low[2 * x + 1], c = high[2 * x], d = high[2 * x + 1];
      out[x] = average(a, b, c, d, 0) | average(a, b, c, d, 8) | average(a, b, c, d, 16) |
               average(a, b, c, d, 24);
    }
  }
}

void showZoomLevel(const PictureBlock& block, PictureView& view, int level) {
  view.level = 0;
  view.width = block.width;
  view.height = block.height;
  level = std::min(level, deepestLevel(block.width, block.height));
  while (view.level < level) zoomOut(block, view);
}

bool zoomOut(const PictureBlock& block, PictureView& view) {
  if (view.level >= deepestLevel(block.width, block.height)) return false;
  // Must run before the level and size change, since it needs the old ones to find and measure its
  // source.
  halvePixels(shownPixels(block, view), view.width, view.height, block.scaledPixels());
  view.width /= 2;
  view.height /= 2;
  ++view.level;
  *block.scaledHeader() = pictureHeader(view.width, view.height);
  return true;
}

bool zoomIn(const PictureBlock& block, PictureView& view) {
  if (view.level == 0) return false;
  showZoomLevel(block, view, view.level - 1);
  return true;
}

const uint32_t* shownPixels(const PictureBlock& block, const PictureView& view) {
  return view.level == 0 ? block.pixels() : block.scaledPixels();
}

void placePicture(PictureView& view, int areaWidth, int areaHeight) {
  view.panX = centered(areaWidth, view.width);
  view.panY = centered(areaHeight, view.height);
}

void panPicture(PictureView& view, int dx, int dy, int areaWidth, int areaHeight) {
  view.panX = panAxis(view.panX, dx, int(view.width), areaWidth);
  view.panY = panAxis(view.panY, dy, int(view.height), areaHeight);
}

}  // namespace ovra::images
