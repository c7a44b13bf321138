/*
 * Turns a scroll position into three pixel lengths and paints them, or a plain bar, in two pixel
 * columns of the right margin. The lengths are computed for a track height, and drawing stacks
 * them from the bottom up, since memory rows count from the window's bottom.
 */
#include "viewer/screen/scroll_indicator.h"

#include <algorithm>

#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

// `count` rows of the two indicator columns from memory row `y` upwards, clipped to the track.
// A color of 0 is transparent and is not written.
int paintColumns(const PixelSurface& frame, int y, int trackEnd, int count, uint32_t left,
                 uint32_t right) {
  // A negative count paints nothing. The returned row is where the next part starts.
  const int end = std::min(trackEnd, y + std::max(count, 0));
  for (; y < end; ++y) {
    uint32_t* p = frame.row(y) + frame.width - 8;
    if (left) p[0] = left;
    if (right) p[1] = right;
  }
  return end;
}

// Starts one pixel above the work area's lowest row; with the track 2 pixels shorter than the
// area, one pixel stays free at each end.
int trackBottom(const ScreenGeometry& g) {
  return cellBottomRow(g, kTopControlRows + g.workAreaRows - 1) + 1;
}

}  // namespace

ScrollIndicator computeScrollIndicator(uint64_t totalLines, uint32_t visibleLines, uint64_t topLine,
                                       int trackHeight) {
  ScrollIndicator s;
  const uint64_t height = uint64_t(std::max(trackHeight, 0));
  if (totalLines <= visibleLines || height == 0) {
    s.upperTrack = int(height);
    return s;
  }
  s.scale = std::max<uint64_t>(totalLines * 100 / height, 1);
  const uint64_t thumb = std::clamp<uint64_t>(uint64_t(visibleLines) * 100 / s.scale, 2, height);
  const uint64_t upper = topLine * 100 / s.scale;
  s.thumb = int(thumb);
  if (upper + thumb > height) {
    s.upperTrack = int(height - thumb);
    s.lowerTrack = 0;
  } else {
    s.upperTrack = int(upper);
    s.lowerTrack = int(height - thumb - upper);
  }
  return s;
}

void drawScrollIndicator(const PixelSurface& frame, const ScreenGeometry& g,
                         const ScrollIndicator& s, const ColorScheme& scheme) {
  const uint32_t frameColor = scheme[kFrameEntry].foreground;
  const uint32_t trackRight = scheme[kInactiveLinesEntry].foreground;
  const uint32_t thumbColor = scheme[kThumbEntry].foreground;
  const int bottom = trackBottom(g);
  const int top = bottom + g.scrollIndicatorHeight;
  int y = paintColumns(frame, bottom, top, s.lowerTrack, frameColor, trackRight);
  y = paintColumns(frame, y, top, s.thumb, thumbColor, thumbColor);
  paintColumns(frame, y, top, s.upperTrack, frameColor, trackRight);
}

void drawScrollBar(const PixelSurface& frame, const ScreenGeometry& g, const ColorScheme& scheme) {
  const uint32_t frameColor = scheme[kFrameEntry].foreground;
  const int bottom = trackBottom(g);
  paintColumns(frame, bottom, bottom + g.scrollIndicatorHeight, g.scrollIndicatorHeight, frameColor,
               frameColor);
}

}  // namespace ovra::viewer::screen
