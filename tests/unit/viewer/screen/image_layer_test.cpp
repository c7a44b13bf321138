#include "viewer/screen/image_layer.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::FontImage;
using testing::laidOutScreen;
using testing::pixelAt;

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
