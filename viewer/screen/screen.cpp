/*
 * Lays out the cell screen, paints its background and turns the regions marked for redraw into
 * pixels. LayoutScreen applies the geometry and arms a countdown; RefreshScreen runs it down,
 * rebuilds the background at zero, then has the painters fill cells and composes them into the
 * frame. All of it works on one Screen record, whose redraw flags say what is due. A font change
 * sets only the cell size, so a layout must follow it, and a layout must have succeeded before
 * anything is painted.
 */
#include "viewer/screen/screen.h"

#include <algorithm>
#include <cstring>

#include "viewer/screen/cell_renderer.h"
#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

void makeFontCurrent(Screen& s, int font) {
  s.font = font;
  s.geometry.cellWidth = kFontTable[size_t(font)].width;
  s.geometry.cellHeight = kFontTable[size_t(font)].height;
}

bool stepFont(Screen& s, int step) {
  const int next = s.font + step;
  if (next < 0 || next >= kFontCount) return false;
  makeFontCurrent(s, next);
  return true;
}

// Swaps the red and blue bytes and drops the top one: 0x00112233 becomes 0x00332211.
uint32_t colorRefToPixel(uint32_t colorRef) {
  return (colorRef & 0x0000FF) << 16 | (colorRef & 0x00FF00) | (colorRef & 0xFF0000) >> 16;
}

// Both buffers come with the first layout, at their largest size; later layouts only reuse them.
bool allocateBuffersOnce(Screen& s) {
  // If only one block could be had, the next layout allocates both again, and reset frees the one
  // already held.
  if (s.frameBuffer.allocated() && s.backgroundBuffer.allocated()) return true;
  return s.frameBuffer.allocate() && s.backgroundBuffer.allocate();
}

// The region's cells over the background, in one pass.
void composeRegion(Screen& s, const ScreenRegion& region) {
  paintCells(s.frameBuffer.surface(s.geometry), s.backgroundBuffer.surface(s.geometry), s.geometry,
             region, s.cells, s.glyphs, s.font, s.colors.active(), &s.backgroundBuffer.rows);
}

// The indicator's two columns come from the background first, so a transparent indicator color
// shows the margin rather than an older indicator.
void restoreIndicatorColumns(Screen& s) {
  const PixelSurface frame = s.frameBuffer.surface(s.geometry);
  const PixelSurface background = s.backgroundBuffer.surface(s.geometry);
  const ScreenRegion& work = s.regions[kWorkAreaRegion];
  const int bottom = regionBottomRow(s.geometry, work);
  // The 8 in the pointers counts pixels, the last 8 counts bytes: each row copies two pixels, the
  // second and third of the 9-pixel right margin.
  for (int y = bottom; y < bottom + regionPixelRows(s.geometry, work); ++y)
    std::memcpy(frame.row(y) + frame.width - 8, background.row(y) + frame.width - 8, 8);
}

void composeWorkArea(Screen& s) {
  const ScreenRegion& work = s.regions[kWorkAreaRegion];
  const PixelSurface frame = s.frameBuffer.surface(s.geometry);
  const ColorScheme& scheme = s.colors.active();
  restoreIndicatorColumns(s);
  if (s.mode.moveResizeMode) {
    copyRegionBackground(frame, s.backgroundBuffer.surface(s.geometry), s.geometry, work);
    return;
  }
  if (!s.mode.comMode && s.mode.graphicView) {
    copyRegionBackground(frame, s.backgroundBuffer.surface(s.geometry), s.geometry, work);
    drawImageLayer(frame, s.geometry, s.image);
    drawScrollBar(frame, s.geometry, scheme);
    // The frame serves as its own background so that the cells go over the picture just drawn. The
    // row colors are not passed, since a picture breaks their rule of one color per row.
    paintCells(frame, frame, s.geometry, work, s.cells, s.glyphs, s.font, scheme);
    return;
  }
  composeRegion(s, work);
  if (!s.mode.comMode && s.mode.showScrollPosition)
    drawScrollIndicator(frame, s.geometry, s.scrollIndicator, scheme);
  else
    drawScrollBar(frame, s.geometry, scheme);
}

}  // namespace

bool selectFont(Screen& s, std::string_view name) {
  const int font = findFont(name);
  makeFontCurrent(s, font < 0 ? kDefaultFont : font);
  return font >= 0;
}

bool FontSmaller(Screen& s) { return stepFont(s, -1); }
bool FontLarger(Screen& s) { return stepFont(s, +1); }

bool LayoutScreen(Screen& s, uint32_t desktopColorRef) {
  makeFontCurrent(s, s.font);
  // This can change the column and row counts, so the stride, regions and header are derived only
  // afterwards.
  layOutGeometry(s.geometry);
  s.cells.stride = s.geometry.columns;
  s.regions = regionsOf(s.geometry);
  ClearWorkArea(s, s.mode.comMode ? kComTextAttribute : kViewTextAttribute);
  if (!allocateBuffersOnce(s)) return false;
  s.frameBuffer.writeHeader(s.geometry.width, s.geometry.height);
  // Each layout restarts the count, so a run of layouts puts off the rebuild. From 2, the first
  // refresh only waits and the second rebuilds.
  s.backgroundCountdown = kBackgroundDelayTicks;
  // Until the background is rebuilt the window shows a plain rectangle of the desktop's color.
  if (!s.desktopFlooded) {
    // The whole capacity is filled, not just this window's pixels, so another layout of a
    // different size before the rebuild needs no second fill.
    s.frameBuffer.fillCapacity(colorRefToPixel(desktopColorRef));
    s.desktopFlooded = true;
  }
  return true;
}

// The background is painted from two template rows held in the scratch area.
constexpr int kWidestWindow =
    kMaxColumns * kFontTable[kFontCount - 1].width + kLeftMargin + kRightMargin;
static_assert(2 * kWidestWindow * 4 <= int(kBackgroundScratchBytes),
              "two rows of the widest window fit the scratch area");

void rebuildBackground(Screen& s) {
  const ScreenGeometry& g = s.geometry;
  const PaletteEntry& frameEntry = s.colors.active()[kFrameEntry];
  uint32_t* shadeRow = s.backgroundBuffer.scratch();
  uint32_t* frameRow = shadeRow + g.width;
  std::fill_n(shadeRow, g.width, frameEntry.background);
  std::fill_n(frameRow, g.width, frameEntry.foreground);
  int shadeRows = g.height;
  // A third of the height beyond 392 also takes the shade. A window 494 pixels high gets 102 / 3 +
  // 392 = 426 shade rows and 68 frame rows above; one of 392 or less is all shade.
  if (g.height > kShadeRows) shadeRows = (g.height - kShadeRows) / 3 + kShadeRows;
  s.backgroundBuffer.rows = {shadeRows, frameEntry.background, frameEntry.foreground};
  const PixelSurface background = s.backgroundBuffer.surface(g);
  for (int y = 0; y < g.height; ++y)
    std::memcpy(background.row(y), y < shadeRows ? shadeRow : frameRow, size_t(g.width) * 4);
  // The margins belong to no region, so composing the regions does not bring them into the frame;
  // this copy does.
  std::memcpy(s.frameBuffer.surface(g).pixels, background.pixels,
              size_t(g.width) * size_t(g.height) * 4);
  s.redrawFlags |= kRedrawEverything;
  s.desktopFlooded = false;
}

RefreshResult RefreshScreen(Screen& s, ScreenPainters& painters) {
  if (s.backgroundCountdown > 0) {
    // The redraw bits stay set while waiting, so requests made meanwhile are not lost.
    if (--s.backgroundCountdown > 0) return RefreshResult::WaitingForBackground;
    rebuildBackground(s);
  }
  uint8_t flags = s.redrawFlags;
  if (!(flags & (kRedrawEverything | kRedrawReceivedText))) return RefreshResult::NothingToPaint;
  if (flags & (kRedrawWorkArea | kRedrawReceivedText)) {
    // In Com mode every work-area request but one from serial reception starts a clean screen.
    if (s.mode.comMode && (flags & kRedrawWorkArea)) ClearWorkArea(s, kComTextAttribute);
    // An open pane laid over the cells asks for the control lines of this same refresh.
    s.redrawFlags = 0;
    // The flags were zeroed just before, so bits found after this call were raised by it. They are
    // merged before the control lines are tested below.
    painters.fillWorkArea(s);
    composeWorkArea(s);
    flags |= s.redrawFlags & kRedrawEverything;
  }
  if (flags & kRedrawTopLines) {
    painters.fillTopLines(s);
    composeRegion(s, s.regions[kTopLinesRegion]);
  }
  if (flags & kRedrawBottomLines) {
    painters.fillBottomLines(s);
    composeRegion(s, s.regions[kBottomLinesRegion]);
  }
  // Drawn last, because composing a region would paint over the frames.
  painters.drawOverlayFrames(s);
  // This also drops the bits raised while filling; left set, an open pane would cause a repaint on
  // every tick.
  s.redrawFlags = 0;
  return RefreshResult::Painted;
}

}  // namespace ovra::viewer::screen
