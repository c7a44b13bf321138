#include "viewer/screen/screen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::FontImage;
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

// Graphic view, 0406 font, 50 x 12: the work area's pixel rows are y = 26 .. 67 from the top, so
// the picture's lowest row lands on y = 66 at x = 9 before its offsets.
class ImageLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = laidOutScreen("0406", 50, 12);
    ASSERT_NE(screen, nullptr);
    screen->colors.schemes[0][kFrameEntry] = {0x00F0F0F0, 0x00E0E0E0};
    rebuildBackground(*screen);
    screen->backgroundCountdown = 0;
    screen->mode.graphicView = true;
    // 3 x 2 picture, bottom row first; the last pixel has alpha 0.
    screen->image = {picture, 3, 2, 3, 0, 0, false};
  }
  void refresh() {
    ScreenPainters none;
    screen->redrawFlags = kRedrawWorkArea;
    RefreshScreen(*screen, none);
  }
  uint32_t at(int x, int y) const { return pixelAt(*screen, x, y); }

  const uint32_t picture[6] = {0xFF000001, 0xFF000002, 0xFF000003,
                               0xFF000004, 0xFF000005, 0x00000006};
  const uint32_t under = 0x00E0E0E0;
  std::unique_ptr<Screen> screen;
};

TEST_F(ImageLayerTest, OffsetsMoveOrSkipAndKeyedPixelsStayOut) {
  struct Case {
    int offsetX, offsetY;
    bool keyed;
    int x, y;  // where pixel picture[0] would land (window coordinates)
    uint32_t atXY, rightOfIt, aboveIt, aboveRight2;
  } cases[] = {
      {0, 0, false, 9, 66, 0xFF000001, 0xFF000002, 0xFF000004, 0x00000006},
      {2, 1, false, 11, 65, 0xFF000001, 0xFF000002, 0xFF000004, 0x00000006},
      {0, 0, true, 9, 66, 0xFF000001, 0xFF000002, 0xFF000004, 0x00E0E0E0},
      {-1, -1, false, 8, 67, 0x00E0E0E0, 0x00E0E0E0, 0x00E0E0E0, 0x00000006},
  };
  for (const Case& c : cases) {
    screen->image.offsetX = c.offsetX;
    screen->image.offsetY = c.offsetY;
    screen->image.keyedTransparency = c.keyed;
    refresh();
    const std::string what = std::to_string(c.offsetX) + "," + std::to_string(c.offsetY);
    EXPECT_EQ(at(c.x, c.y), c.atXY) << what;
    EXPECT_EQ(at(c.x + 1, c.y), c.rightOfIt) << what;
    EXPECT_EQ(at(c.x, c.y - 1), c.aboveIt) << what;
    EXPECT_EQ(at(c.x + 2, c.y - 1), c.aboveRight2) << what;
  }
  EXPECT_EQ(at(9, 67), under);  // the work area's lowest row stays free
}

TEST_F(ImageLayerTest, ClippedToTheWorkArea) {
  screen->image.offsetX = 50 * 4 - 1;  // one column left inside
  screen->image.offsetY = 42 - 2 - 1;  // one row left inside
  refresh();
  EXPECT_EQ(at(9 + 199, 66 - 39), 0xFF000001u);
  EXPECT_EQ(at(9 + 200, 66 - 39), under);  // right margin
  EXPECT_EQ(at(9 + 199, 66 - 40), under);  // the work area's top row stays free
}

TEST_F(ImageLayerTest, TextLiesOverThePictureAndMoveResizeShowsOnlyTheBackground) {
  FontImage image;
  image.setGlyph(0, 'I', {0x1, 0x1, 0x1, 0x1, 0x1, 0x1});
  image.loadInto(*screen);
  screen->colors.schemes[0][3] = {0xFFAA0000, 0};
  screen->cells.at(9, 0) = {'I', 0x23};  // the work area's lowest text row: y = 62 .. 67
  refresh();
  EXPECT_EQ(at(9, 66), 0xFFAA0000u);
  EXPECT_EQ(at(10, 66), 0xFF000002u);
  screen->mode.moveResizeMode = true;
  refresh();
  EXPECT_EQ(at(9, 66), under);
  EXPECT_EQ(at(10, 66), under);
}

}  // namespace
}  // namespace ovra::viewer::screen
