#include "viewer/screen/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::laidOutScreen;
using testing::pixelAt;
using testing::rowText;

uint32_t little32(const uint8_t* p) {
  return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24);
}

TEST(LayoutScreen, WritesTheBitmapHeaderAndFloodsTheDesktopColor) {
  Screen s;
  ASSERT_TRUE(LayoutScreen(s, 0x00112233));
  const uint8_t* h = s.frameBuffer.header();
  EXPECT_EQ(little32(h), 40u);
  EXPECT_EQ(little32(h + 4), 393u);
  EXPECT_EQ(little32(h + 8), 494u);
  EXPECT_EQ(h[12] | h[13] << 8, 1);
  EXPECT_EQ(h[14] | h[15] << 8, 32);
  for (int i = 16; i < 40; ++i) EXPECT_EQ(h[i], 0) << i;
  EXPECT_EQ(s.frameBuffer.pixels(), reinterpret_cast<const uint32_t*>(h + 40));
  EXPECT_EQ(s.frameBuffer.pixels()[0], 0x00332211u);
  EXPECT_EQ(s.frameBuffer.pixels()[kPixelCapacity - 1], 0x00332211u);
  EXPECT_EQ(s.cells.stride, 75);
  EXPECT_EQ(s.backgroundCountdown, kBackgroundDelayTicks);
}

// A later layout reuses the buffers, clears the work area for the mode, and floods the desktop
// color only once between two background rebuilds.
TEST(LayoutScreen, LaterLayoutsReuseTheBuffersAndClearForTheMode) {
  auto s = laidOutScreen("0512", 75, 40);
  ASSERT_NE(s, nullptr);
  const uint8_t* header = s->frameBuffer.header();
  const PixelSurface frame = s->frameBuffer.surface(s->geometry);
  frame.pixels[0] = 0xFF123456;
  s->mode.comMode = true;
  s->geometry.columns = 100;
  ASSERT_TRUE(LayoutScreen(*s, 0x00112233));
  EXPECT_EQ(s->frameBuffer.header(), header);
  EXPECT_EQ(little32(header + 4), 518u);
  EXPECT_EQ(s->cells.stride, 100);
  EXPECT_EQ(s->cells.at(3, 99).attribute, kComTextAttribute);
  EXPECT_EQ(s->cells.at(37, 0).attribute, kComTextAttribute);
  EXPECT_EQ(frame.pixels[0], 0xFF123456u);
  rebuildBackground(*s);
  ASSERT_TRUE(LayoutScreen(*s, 0x00112233));
  EXPECT_EQ(frame.pixels[0], 0x00332211u);
}

// Records the order in which the refresh asks for cells and overlays.
struct RecordingPainters : ScreenPainters {
  std::string calls;
  void fillWorkArea(Screen&) override { calls += "work "; }
  void fillTopLines(Screen&) override { calls += "top "; }
  void fillBottomLines(Screen&) override { calls += "bottom "; }
  void drawOverlayFrames(Screen&) override { calls += "frames "; }
};

TEST(RefreshScreen, WaitsOneTickAfterALayoutThenPaintsEverything) {
  auto s = laidOutScreen("0512", 75, 40);
  ASSERT_NE(s, nullptr);
  RecordingPainters painters;
  s->redrawFlags = 0;
  EXPECT_EQ(RefreshScreen(*s, painters), RefreshResult::WaitingForBackground);
  EXPECT_EQ(painters.calls, "");
  EXPECT_EQ(RefreshScreen(*s, painters), RefreshResult::Painted);
  EXPECT_EQ(painters.calls, "work top bottom frames ");
  EXPECT_EQ(s->redrawFlags, 0);
  EXPECT_EQ(RefreshScreen(*s, painters), RefreshResult::NothingToPaint);
  s->redrawFlags = kRedrawBottomLines;
  painters.calls.clear();
  EXPECT_EQ(RefreshScreen(*s, painters), RefreshResult::Painted);
  EXPECT_EQ(painters.calls, "bottom frames ");
}

// Cells laid over the work area (an open pane) ask for both control lines in the same refresh.
TEST(RefreshScreen, AWorkAreaPainterCanAskForTheControlLinesOfTheSameRefresh) {
  struct PanePainters : RecordingPainters {
    void fillWorkArea(Screen& s) override {
      RecordingPainters::fillWorkArea(s);
      s.redrawFlags |= kRedrawEverything;
    }
  };
  auto s = laidOutScreen("0512", 75, 40);
  ASSERT_NE(s, nullptr);
  s->backgroundCountdown = 0;
  PanePainters painters;
  s->redrawFlags = kRedrawWorkArea;
  EXPECT_EQ(RefreshScreen(*s, painters), RefreshResult::Painted);
  EXPECT_EQ(painters.calls, "work top bottom frames ");
  EXPECT_EQ(s->redrawFlags, 0);
}

// The lowest (H - 392) / 3 rows and the 392 above them are the frame shade, the rest the frame
// color; a window of at most 392 rows is all shade.
TEST(RebuildBackground, ShadeBelowFrameColorAbove) {
  struct Case {
    const char* font;
    int columns, rows;
    int firstShadeRow;  // from the top
  } cases[] = {{"0512", 75, 40, 494 - 426}, {"0406", 50, 12, 0}, {"0808", 50, 47, 0}};
  for (const Case& c : cases) {
    auto s = laidOutScreen(c.font, c.columns, c.rows);
    ASSERT_NE(s, nullptr);
    s->colors.schemes[0][kFrameEntry] = {0x00F0F0F0, 0x00E0E0E0};
    s->redrawFlags = 0;
    rebuildBackground(*s);
    const int h = s->geometry.height;
    EXPECT_EQ(pixelAt(*s, 0, h - 1), 0x00E0E0E0u) << c.font;
    EXPECT_EQ(pixelAt(*s, s->geometry.width - 1, c.firstShadeRow), 0x00E0E0E0u) << c.font;
    if (c.firstShadeRow > 0) {
      EXPECT_EQ(pixelAt(*s, 0, c.firstShadeRow - 1), 0x00F0F0F0u) << c.font;
    }
    EXPECT_EQ(s->redrawFlags, kRedrawEverything);
  }
}

// A work-area request in Com mode starts from a clean screen, unless it only repaints received
// text.
TEST(RefreshScreen, ComScreenIsClearedUnlessOnlyReceptionAsked) {
  auto s = laidOutScreen("0512", 75, 40);
  ASSERT_NE(s, nullptr);
  s->mode.comMode = true;
  s->backgroundCountdown = 0;
  RecordingPainters painters;
  s->cells.at(5, 0) = {'x', 0x26};
  s->redrawFlags = kRedrawReceivedText;
  EXPECT_EQ(RefreshScreen(*s, painters), RefreshResult::Painted);
  EXPECT_EQ(s->cells.at(5, 0).character, 'x');
  s->redrawFlags = kRedrawReceivedText | kRedrawWorkArea;
  RefreshScreen(*s, painters);
  EXPECT_EQ(rowText(*s, 5), std::string(75, ' '));
  EXPECT_EQ(s->cells.at(5, 0).attribute, kComTextAttribute);
  EXPECT_EQ(painters.calls, "work frames work frames ");
  EXPECT_EQ(s->redrawFlags, 0);
}

}  // namespace
}  // namespace ovra::viewer::screen
