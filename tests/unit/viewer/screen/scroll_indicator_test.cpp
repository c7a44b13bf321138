#include "viewer/screen/scroll_indicator.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::laidOutScreen;
using testing::pixelAt;

TEST(ComputeScrollIndicator, Positions) {
  struct Case {
    uint64_t total;
    uint32_t visible;
    uint64_t top;
    int height;
    int lower, thumb, upper;
    uint64_t scale;
  } cases[] = {
      {10, 35, 0, 418, 0, 0, 418, 1},           // all lines fit: no thumb
      {1000, 35, 0, 418, 404, 14, 0, 239},      // at the top
      {1000, 35, 500, 418, 195, 14, 209, 239},  // in the middle
      {1000, 35, 990, 418, 0, 14, 404, 239},    // past the end: thumb pushed to the bottom
      {36, 35, 0, 418, 0, 418, 0, 8},           // thumb as long as the track
      // Hex lines of an 800 MB file: products beyond 32 bits, a thumb of at least 2 pixels.
      {50'000'000, 100, 25'000'000, 1998, 997, 2, 999, 2'502'502},
      {50'000'000, 100, 49'999'900, 1998, 0, 2, 1996, 2'502'502},
      // More track pixels than lines x 100: the scale stays 1, nothing divides by zero.
      {3, 2, 1, 1998, 1698, 200, 100, 1},
  };
  for (const Case& c : cases) {
    const ScrollIndicator s = computeScrollIndicator(c.total, c.visible, c.top, c.height);
    EXPECT_EQ(s.lowerTrack, c.lower) << c.total << " " << c.top;
    EXPECT_EQ(s.thumb, c.thumb) << c.total << " " << c.top;
    EXPECT_EQ(s.upperTrack, c.upper) << c.total << " " << c.top;
    EXPECT_EQ(s.scale, c.scale) << c.total << " " << c.top;
  }
}

// 0512 font, 75 x 40: the work area's pixel rows are y = 44 .. 463 from the top, the indicator
// y = 45 .. 462 in the columns x = W - 8 and W - 7.
class ScrollIndicatorPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    screen = laidOutScreen("0512", 75, 40);
    ASSERT_NE(screen, nullptr);
    applyFrameShade(screen->colors.schemes[0]);
    rebuildBackground(*screen);
    screen->backgroundCountdown = 0;
  }
  void refresh() {
    ScreenPainters none;
    screen->redrawFlags = kRedrawWorkArea;
    RefreshScreen(*screen, none);
  }
  uint32_t left(int y) const { return pixelAt(*screen, screen->geometry.width - 8, y); }
  uint32_t right(int y) const { return pixelAt(*screen, screen->geometry.width - 7, y); }

  std::unique_ptr<Screen> screen;
  const uint32_t frame = 0x00121212, shade = 0x00080808, track = 0xFF828282, thumb = 0xFFFFE150;
};

TEST_F(ScrollIndicatorPicture, ThreePartsFromTheBottomUp) {
  screen->mode.showScrollPosition = true;
  screen->scrollIndicator = computeScrollIndicator(1000, 35, 500, 418);  // 195, 14, 209
  refresh();
  struct Row {
    int y;
    uint32_t left, right;
  } rows[] = {
      {463, shade, shade},  // free row below: background
      {462, frame, track},  // lower track
      {268, frame, track},
      {267, thumb, thumb},  // thumb
      {254, thumb, thumb},
      {253, frame, track},  // upper track
      {45, frame, track},
      {44, frame, frame},  // free row above: background (frame color up here)
  };
  for (const Row& r : rows) {
    EXPECT_EQ(left(r.y), r.left) << r.y;
    EXPECT_EQ(right(r.y), r.right) << r.y;
  }
}

TEST_F(ScrollIndicatorPicture, FullBarWithoutAPositionToShow) {
  screen->mode.showScrollPosition = true;
  screen->scrollIndicator = computeScrollIndicator(1000, 35, 500, 418);
  refresh();
  screen->mode.showScrollPosition = false;
  refresh();
  for (int y : {45, 254, 462}) {
    EXPECT_EQ(left(y), frame) << y;
    EXPECT_EQ(right(y), frame) << y;
  }
  EXPECT_EQ(right(463), shade);
}

}  // namespace
}  // namespace ovra::viewer::screen
