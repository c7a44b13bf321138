#pragma once
// The 2-pixel scroll indicator in the right margin beside the work area: from the bottom up a
// lower track, the thumb, an upper track. It leaves one pixel row of the work area free above and
// below it.

#include <cstddef>
#include <cstdint>

#include "viewer/screen/color_schemes.h"
#include "viewer/screen/pixel_buffers.h"

namespace ovra::viewer::screen {

struct ScrollIndicator {
  int lowerTrack = 0;  // pixels
  int thumb = 0;
  int upperTrack = 0;
  // Lines per 100 pixels of track (at least 1): dragging the thumb by d pixels moves the top line
  // by d x scale / 100.
  uint64_t scale = 1;
};

// The indicator for a view of `totalLines` lines showing `visibleLines` from `topLine`, on a
// track of `trackHeight` pixels. Sixty-four-bit arithmetic, so files of hundreds of megabytes
// shown as hex lines neither overflow nor divide by zero.
ScrollIndicator computeScrollIndicator(uint64_t totalLines, uint32_t visibleLines, uint64_t topLine,
                                       int trackHeight);

// Draws the three parts; counts beyond the track height are cut at its top.
void drawScrollIndicator(const PixelSurface& frame, const ScreenGeometry& g,
                         const ScrollIndicator& s, const ColorScheme& scheme);

// Draws the track's full height in the frame color (no position to show).
void drawScrollBar(const PixelSurface& frame, const ScreenGeometry& g, const ColorScheme& scheme);

}  // namespace ovra::viewer::screen
