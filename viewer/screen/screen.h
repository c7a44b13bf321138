#pragma once
// The character-cell screen: the state record that owns the cells, the font, the color schemes
// and the pixel buffers, the layout that applies a geometry, and the once-per-tick refresh that
// renders the regions marked in the redraw flags. Other code writes cells and ORs redraw bits;
// only RefreshScreen turns them into pixels.

#include <cstdint>
#include <string_view>

#include "viewer/screen/cell_screen.h"
#include "viewer/screen/color_schemes.h"
#include "viewer/screen/fonts.h"
#include "viewer/screen/image_layer.h"
#include "viewer/screen/pixel_buffers.h"
#include "viewer/screen/redraw_flags.h"
#include "viewer/screen/screen_geometry.h"
#include "viewer/screen/scroll_indicator.h"
#include "viewer/screen/work_area_writer.h"

namespace ovra::viewer::screen {

// What the rest of the viewer tells the screen about the work area's content.
struct ScreenMode {
  bool comMode = false;
  bool graphicView = false;     // View mode showing a picture: the image layer lies under the cells
  bool moveResizeMode = false;  // keyboard move/resize: the work area shows only its background
  bool showScrollPosition = false;  // View mode, a file under the ZTree bar, loaded: three-part bar
};

// Ticks from a layout to the background rebuild.
constexpr int kBackgroundDelayTicks = 2;
// Rows of the window painted in the frame shade when there is room above them for the frame color.
constexpr int kShadeRows = 392;

struct Screen {
  ScreenGeometry geometry;
  int font = kDefaultFont;  // index in kFontTable
  GlyphArea glyphs;
  ColorSchemes colors;
  CellScreen cells;
  ScreenRegions regions = regionsOf(geometry);
  WorkAreaWriter writer;
  RedrawFlags redrawFlags = kRedrawEverything;
  int backgroundCountdown = 0;
  bool desktopFlooded = false;  // since the last background rebuild
  ScreenMode mode;
  ScrollIndicator scrollIndicator;
  ImageLayer image;
  FrameBuffer frameBuffer;
  BackgroundBuffer backgroundBuffer;
};

// The parts of the viewer that fill regions with cells and draw over them, called by the refresh
// in its fixed order.
class ScreenPainters {
 public:
  virtual ~ScreenPainters() = default;
  // The view's cells (View mode), then the open panes and menu laid over them.
  virtual void fillWorkArea(Screen&) {}
  virtual void fillTopLines(Screen&) {}
  virtual void fillBottomLines(Screen&) {}
  // Pixel frames of an open pane or menu, over the composed regions.
  virtual void drawOverlayFrames(Screen&) {}
};

// Makes the named font current (cell size included); an unknown name selects "0512" and answers
// false, so the caller can correct the stored name.
bool selectFont(Screen& screen, std::string_view name);
// Step to the previous or next font of the table; false (nothing changes) at either end. The
// caller lays the screen out again, as it does after every geometry change.
bool FontSmaller(Screen& screen);
bool FontLarger(Screen& screen);

// Applies the geometry for the current font, columns and rows: pixel budget, regions, a cleared
// work area, the bitmap header; allocates both pixel buffers at the first call; arms the background
// rebuild; fills the frame with the desktop color (a COLORREF, 0x00BBGGRR) until then. False only
// when the buffers cannot be allocated. Moving and resizing the window, the view's wide-mode top
// line and bytes per line, the picture's fit and the data-entry width are the caller's.
bool LayoutScreen(Screen& screen, uint32_t desktopColorRef);

// Paints the background (frame shade below, frame color above) and copies it into the frame;
// marks everything for redraw.
void rebuildBackground(Screen& screen);

enum class RefreshResult {
  WaitingForBackground,  // a layout is settling: the rest of the tick's screen work waits
  NothingToPaint,
  Painted,  // the window must be invalidated
};

// Once at the end of every tick: runs the background countdown, renders the regions whose redraw
// bits are set, and clears the bits.
RefreshResult RefreshScreen(Screen& screen, ScreenPainters& painters);

}  // namespace ovra::viewer::screen
