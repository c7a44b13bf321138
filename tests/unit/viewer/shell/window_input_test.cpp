// Activation, and the mouse moving, resizing and pressing the system buttons of the window.

#include <gtest/gtest.h>

#include "viewer/shell/activation.h"
#include "viewer/shell/mouse_input.h"
#include "recording_window.h"

namespace ovra::viewer::shell {
namespace {

using testing::RecordingWindow;
struct Case {
  Activation kind;
  bool guard, redirection, ztreeKnown;
  bool focusZtree;
  uint8_t attribute;
  bool guardAfter;
};

TEST(Activation, FollowsTheRules) {
  const Case cases[] = {
      {Activation::Inactive, false, true, true, false, kLineAttributeInactive, false},
      {Activation::ClickActive, false, true, true, false, kLineAttributeActive, false},
      {Activation::Active, false, false, true, false, kLineAttributeActive, false},
      {Activation::Active, false, true, false, false, kLineAttributeActive, false},
      {Activation::Active, false, true, true, true, kLineAttributeInactive, false},
      // The activation caused by a restore leaves everything as it was, the guard is used up.
      {Activation::Active, true, true, true, false, 0x55, false},
  };
  for (const Case& c : cases) {
    WindowState s;
    s.lineAttribute = 0x55;
    s.restoreGuard = c.guard;
    s.minimized = true;
    screen::RedrawFlags redraw = 0;
    EXPECT_EQ(onActivate(s, c.kind, c.redirection, c.ztreeKnown, redraw), c.focusZtree);
    EXPECT_EQ(s.lineAttribute, c.kind == Activation::Inactive ? kLineAttributeInactive : c.attribute);
    EXPECT_EQ(s.restoreGuard, c.guardAfter);
    EXPECT_EQ(s.minimized, c.guard || c.kind == Activation::Inactive);
    EXPECT_EQ(redraw, screen::kRedrawTopLines | screen::kRedrawBottomLines);
  }
}

struct MouseFixture : ::testing::Test {
  Viewer v;
  RecordingWindow window;
  void SetUp() override {
    v.settings.columns = 60;
    v.settings.rows = 20;
    v.screen.geometry.columns = 60;
    v.screen.geometry.rows = 20;
    screen::layOutGeometry(v.screen.geometry);
  }
  const screen::ScreenGeometry& g() const { return v.screen.geometry; }
  // The pixel in the middle of a cell of the title line.
  int cellX(int column) const { return 9 + column * g().cellWidth + 2; }
};

TEST_F(MouseFixture, FrameHitsOfTheWindow) {
  const int w = g().width, h = g().height;
  const struct { int x, y; FrameHit hit; } cases[] = {
      {0, 100, FrameHit::DragArea},         {w - 2, 100, FrameHit::DragArea},
      {100, 1, FrameHit::DragArea},         {cellX(30), 5, FrameHit::DragArea},
      {cellX(29), 5, FrameHit::Nothing},    {cellX(39), 5, FrameHit::Nothing},
      {w - 10, h - 8, FrameHit::ResizeCorner}, {100, 100, FrameHit::Nothing},
      {cellX(55), 10, FrameHit::MinimizeButton}, {cellX(56), 10, FrameHit::AlternateButton},
      {cellX(57), 10, FrameHit::CloseButton},    {cellX(57), 10 + g().cellHeight, FrameHit::Nothing},
      {w - 5, 8 + 5 * g().cellHeight, FrameHit::ScrollBar}, {cellX(59), 8 + 5 * g().cellHeight, FrameHit::ScrollBar},
      {cellX(58), 8 + 5 * g().cellHeight, FrameHit::Nothing}, {w - 5, 8 + 1 * g().cellHeight, FrameHit::Nothing},
  };
  for (const auto& c : cases) EXPECT_EQ(frameHitAt(g(), c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST_F(MouseFixture, DraggingAnEdgeMovesTheWindowAndStoresThePosition) {
  v.settings.x = 100;
  v.settings.y = 50;
  onMouseMove(v, window, 1, 40, false, false);  // hovering the left edge chooses the move
  onLeftButtonDown(v, window, 1, 40);
  EXPECT_TRUE(window.captured);
  EXPECT_TRUE(onMouseMove(v, window, 31, 30, true, false).windowChanged);
  EXPECT_EQ(window.moved, (std::array<int, 2>{130, 40}));
  EXPECT_EQ(v.settingsRecord.word(0), 130);
  EXPECT_EQ(v.settingsRecord.word(1), 40);
  EXPECT_FALSE(onMouseMove(v, window, 31, 30, true, true).windowChanged);  // slid aside: no move
  onLeftButtonUp(v, window, 31, 30);
  EXPECT_FALSE(window.captured);
  EXPECT_EQ(v.window.drag, DragMode::None);
}

TEST_F(MouseFixture, TheResizeCornerStepsOneCellAtATimeWithinTheLimits) {
  const int x = g().width - 10, y = g().height - 8;
  onLeftButtonDown(v, window, x, y);
  // Half a cell does nothing; a whole cell right and down adds a column and a row.
  EXPECT_FALSE(onMouseMove(v, window, x + 2, y + 2, true, false).windowChanged);
  EXPECT_TRUE(onMouseMove(v, window, x + 3 * g().cellWidth, y + 3 * g().cellHeight, true, false).windowChanged);
  EXPECT_EQ(v.settings.columns, 61);
  EXPECT_EQ(v.settings.rows, 21);
  EXPECT_EQ(v.settingsRecord.word(2), 61);
  EXPECT_EQ(window.placed[2], g().width);
  // Far to the left: one column per message, never below 50.
  for (int i = 0; i < 30; ++i) onMouseMove(v, window, 0, y + 3 * g().cellHeight, true, false);
  EXPECT_EQ(v.settings.columns, screen::kMinColumns);
}

TEST_F(MouseFixture, ASystemButtonActsOnlyWhenReleasedOverItself) {
  onLeftButtonDown(v, window, cellX(55), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(20), 10).action, MouseAction::None);
  onLeftButtonDown(v, window, cellX(55), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(55), 11).action, MouseAction::Minimize);
  EXPECT_TRUE(v.window.minimized);
  onLeftButtonDown(v, window, cellX(57), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(57), 10).action, MouseAction::Close);
  onLeftButtonDown(v, window, cellX(56), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(56), 10).action, MouseAction::AlternateWindow);
}

TEST_F(MouseFixture, ReleasingGivesTheFocusBackToZtreeWhenRedirected) {
  v.settings.focusRedirection = true;
  onLeftButtonDown(v, window, 100, 100);
  EXPECT_TRUE(onLeftButtonUp(v, window, 100, 100).focusZtree);
  onRightButtonDown(v, window, 100, 100);
  EXPECT_TRUE(onRightButtonUp(v, window).focusZtree);
  v.settings.focusRedirection = false;
  onLeftButtonDown(v, window, 100, 100);
  EXPECT_FALSE(onLeftButtonUp(v, window, 100, 100).focusZtree);
}

}  // namespace
}  // namespace ovra::viewer::shell
