// The viewer beside ZTree: slide offsets for ZTree's modes, the Z-order decisions of the
// foreground check, their application, and the focus handed back to ZTree.

#include <gtest/gtest.h>

#include "platform/fake/fake_desktop.h"
#include "viewer/ztree/placement.h"

namespace ovra::viewer::ztree {
namespace {

using platform::ZOrder;

constexpr platform::WindowHandle kViewer = 0x10, kZtree = 0x20, kOther = 0x30;

// ZTree spans x 100..900 (middle 500), y 100..700. The viewer is 300 pixels wide.
SlideGeometry geometry(int32_t baseX, int32_t top = 200, int32_t bottom = 500, int cellWidth = 5) {
  return {{100, 100, 900, 700}, baseX, 300, top, bottom, cellWidth};
}

// The offset is relative to the base place. Clear of the right edge is 900 - 650 = 250. Clear of
// the left edge is 100 - 300 = -200, where 300 is the right end of a viewer based at 0.
TEST(Slide, OffsetsByModeAndOverlap) {
  // A viewer based at -200 ends at 100, exactly on ZTree's left edge, and does not overlap, while
  // one that starts at 900 does. Vertically more than 5 shared pixels are needed: 700 - 695 = 5
  // gives no slide, 700 - 694 = 6 does.
  struct Case {
    const char* what;
    SlideGeometry g;
    uint8_t mode;
    int32_t offset;
  } cases[] = {
      {"right third, viewing: just clear of the right edge", geometry(650), 'v', 250},
      {"left part, running a program: clear of the left edge", geometry(0), 'x', -200},
      {"in a menu", geometry(650), 'm', 250},
      {"normal mode never slides", geometry(650), 'n', 0},
      {"unknown letter", geometry(650), 'q', 0},
      {"left edge to the middle", geometry(650), 'l', 500 - 650},
      {"right edge to the middle", geometry(650), 'r', 500 - 650 - 300},
      {"split window line, 5-pixel cells", geometry(650), '7', 100 + 80 + 43 - 650},
      {"split window line, 8-pixel cells", geometry(650, 200, 500, 8), '7', 100 + 80 + 43 + 21 - 650},
      {"split window line, 4-pixel cells", geometry(650, 200, 500, 4), '7', 100 + 80 + 43 - 650},
      {"left of ZTree, not reaching in", geometry(-200), 'v', 0},
      {"touching the left edge does not reach in", geometry(-200 + 0), 'v', 0},
      {"right of ZTree", geometry(901), 'v', 0},
      {"on ZTree's right edge still reaches in", geometry(900), 'v', 0},
      {"5 pixels of vertical overlap at the top are not enough", geometry(650, 695, 900), 'v', 0},
      {"6 pixels are", geometry(650, 694, 900), 'v', 250},
      {"5 pixels at the bottom are not enough", geometry(650, 0, 105), 'v', 0},
      {"6 pixels are", geometry(650, 0, 106), 'v', 250},
      {"no ZTree", {{}, 650, 300, 200, 500, 5}, 'v', 0},
  };
  for (const Case& c : cases) EXPECT_EQ(slideOffsetFor(c.g, c.mode), c.offset) << c.what;
}

// A viewer overlapping ZTree on a fake desktop. In one round track updates the state in p,
// checkForeground turns it into a request, and applyZOrderRequest carries that out on the desktop,
// so they are called in this order.
struct PlacementFixture {
  platform::FakeDesktop desktop;
  Placement p;
  PlacementFixture() {
    p.viewerWindow = kViewer;
    p.currentX = 650;
    desktop.add(kViewer, "GDIwindow", "Ovra", 1).rect = {650, 200, 950, 500};
    desktop.add(kZtree, "ConsoleWindowClass", "ZTreeWin", 2).rect = {100, 100, 900, 700};
  }
  void track(uint8_t mode, platform::Point cursor = {0, 0}) {
    desktop.cursor = cursor;
    // trackMouseAndSlide is given no desktop and judges from the copies in p, so the cursor and
    // both rectangles have to be read first.
    desktop.cursorPos(p.cursor);
    desktop.windowRect(kViewer, p.viewerRect);
    desktop.windowRect(kZtree, p.ztreeRect);
    trackMouseAndSlide(p, mode, 650, 5);
  }
};

// ZTree enters its view mode: the viewer slides right at the next check, and back on "n".
TEST(Slide, ModeChangeSlidesAndTheCheckPlacesTheWindow) {
  PlacementFixture f;
  f.track('n');
  // This first round brings the viewer to the top and makes placement 0. ZTree stays in front from
  // here on, so placements 1 and 2 come from the mode changes.
  checkForeground(f.p, kZtree, kZtree, 'n', FollowState::Following, 650);
  applyZOrderRequest(f.p, f.desktop, false, 650, 200);
  f.track('v');
  EXPECT_TRUE(f.p.slid);
  // Tracking alone already sets 650 + 250 = 900; the window follows when the request is applied.
  EXPECT_EQ(f.p.currentX, 900);
  checkForeground(f.p, kZtree, kZtree, 'v', FollowState::Following, 650);
  applyZOrderRequest(f.p, f.desktop, false, 650, 200);
  f.track('n');
  checkForeground(f.p, kZtree, kZtree, 'n', FollowState::Following, 650);
  applyZOrderRequest(f.p, f.desktop, false, 650, 200);
  ASSERT_EQ(f.desktop.placements.size(), 3u);
  EXPECT_EQ(f.desktop.placements[1].x, 900);
  EXPECT_EQ(f.desktop.placements[1].order, ZOrder::Topmost);
  EXPECT_EQ(f.desktop.placements[2].x, 650);
  EXPECT_FALSE(f.p.slid);
}

TEST(Slide, NoSlideKeepsThePlace) {
  PlacementFixture f;
  // Without this call the same mode would move the viewer to 900. The check still sets the Z order
  // afterwards, but at 650.
  stopSliding(f.p, 650);
  f.track('v');
  checkForeground(f.p, kZtree, kZtree, 'v', FollowState::Following, 650);
  applyZOrderRequest(f.p, f.desktop, false, 650, 200);
  EXPECT_FALSE(f.p.slid);
  ASSERT_EQ(f.desktop.placements.size(), 1u);
  EXPECT_EQ(f.desktop.placements[0].x, 650);
}

// The point (700, 300) lies in both rectangles and counts for the viewer. At x = 950 the cursor is
// on the viewer's right edge, which is already outside, and past ZTree's edge at 900.
TEST(MouseTracking, OverZtreeOnlyOutsideTheViewer) {
  struct Case {
    platform::Point cursor;
    uint8_t mouseOver;
    bool inViewer;
  } cases[] = {{{300, 300}, '1', false}, {{700, 300}, '0', true}, {{950, 300}, '0', false}, {{50, 50}, '0', false}};
  for (const Case& c : cases) {
    PlacementFixture f;
    f.track('n', c.cursor);
    EXPECT_EQ(f.p.mouseOver, c.mouseOver) << c.cursor.x;
    EXPECT_EQ(f.p.cursorInViewer, c.inViewer) << c.cursor.x;
  }
  PlacementFixture f;
  f.track('n', {700, 310});
  // Relative to the viewer's corner at (650, 200): 700 - 650 = 50 and 310 - 200 = 110.
  EXPECT_EQ(f.p.cursorInWindow.x, 50);
  EXPECT_EQ(f.p.cursorInWindow.y, 110);
}

// The focus check decides the Z order once per change; the request waits while a modifier is held.
TEST(ZOrderRule, ForegroundDecidesTopOrBack) {
  // With another window in front the viewer goes to the bottom, unless noBack is set or the view
  // is frozen or in auto-refresh: then it only gives up being topmost. The viewer itself in front
  // is enough for topmost, even with no ZTree.
  struct Case {
    platform::WindowHandle focus;
    platform::WindowHandle ztree;
    bool noBack;
    FollowState follow;
    ZOrder order;
  } cases[] = {
      {kOther, kZtree, false, FollowState::Following, ZOrder::Bottom},
      {kOther, kZtree, true, FollowState::Following, ZOrder::NotTopmost},
      {kOther, kZtree, false, FollowState::Frozen, ZOrder::NotTopmost},
      {kOther, kZtree, false, FollowState::AutoRefresh, ZOrder::NotTopmost},
      {0, 0, false, FollowState::Following, ZOrder::Bottom},  // nobody in front, no ZTree
      {kZtree, kZtree, false, FollowState::Following, ZOrder::Topmost},
      {kViewer, 0, false, FollowState::Following, ZOrder::Topmost},
  };
  for (const Case& c : cases) {
    PlacementFixture f;
    f.p.noBackZOrder = c.noBack;
    f.p.zOrderState = ZOrderState::Undecided;
    checkForeground(f.p, c.focus, c.ztree, 'n', c.follow, 650);
    // The true stands for a held modifier: nothing is placed, but the request is kept, and the
    // next call without the modifier carries it out.
    applyZOrderRequest(f.p, f.desktop, true, 650, 200);
    EXPECT_TRUE(f.desktop.placements.empty());
    applyZOrderRequest(f.p, f.desktop, false, 650, 200);
    ASSERT_EQ(f.desktop.placements.size(), 1u);
    EXPECT_EQ(f.desktop.placements[0].order, c.order);
    EXPECT_EQ(f.desktop.placements[0].window, kViewer);
    EXPECT_EQ(f.desktop.placements[0].y, 200);
    // The same situation again asks for nothing new.
    if (c.focus == kOther || c.focus == 0) {
      checkForeground(f.p, c.focus, c.ztree, 'n', c.follow, 650);
      applyZOrderRequest(f.p, f.desktop, false, 650, 200);
      EXPECT_EQ(f.desktop.placements.size(), 1u);
    }
  }
}

// Leaving the top after the user moved the window (not slid): it stays where the user put it.
TEST(ZOrderRule, PlacesAtTheUsersPlaceWhenNotSlid) {
  PlacementFixture f;
  f.p.zOrderState = ZOrderState::Undecided;
  checkForeground(f.p, kOther, kZtree, 'n', FollowState::Following, 650);
  // p.currentX is still 650 here, so the expected 700 shows that an unslid viewer takes its place
  // from the arguments.
  applyZOrderRequest(f.p, f.desktop, false, 700, 210);
  ASSERT_EQ(f.desktop.placements.size(), 1u);
  EXPECT_EQ(f.desktop.placements[0].x, 700);
  EXPECT_EQ(f.desktop.placements[0].y, 210);
}

TEST(FocusRedirection, FocusGoesBackToZtreeOnlyWhenOnAndLinked) {
  PlacementFixture f;
  f.p.viewerHasFocus = true;
  // Either missing condition, the switch being off or a zero handle, leaves both the foreground
  // and viewerHasFocus as they were.
  returnFocusToZtree(f.p, f.desktop, kZtree, false);
  returnFocusToZtree(f.p, f.desktop, 0, true);
  EXPECT_TRUE(f.desktop.foregroundCalls.empty());
  EXPECT_TRUE(f.p.viewerHasFocus);
  returnFocusToZtree(f.p, f.desktop, kZtree, true);
  EXPECT_EQ(f.desktop.foregroundCalls, std::vector<platform::WindowHandle>{kZtree});
  EXPECT_FALSE(f.p.viewerHasFocus);
}

TEST(FocusRedirection, CountdownHandsTheFocusBackWhenItRunsOut) {
  PlacementFixture f;
  // Two calls use up a count of 2: the first leaves 1, the second reaches 0 and hands the focus
  // over. At 0 a further call does nothing.
  f.p.focusReturnCountdown = 2;
  EXPECT_FALSE(stepFocusReturn(f.p, f.desktop, kZtree));
  EXPECT_TRUE(f.desktop.foregroundCalls.empty());
  EXPECT_TRUE(stepFocusReturn(f.p, f.desktop, kZtree));
  EXPECT_EQ(f.desktop.foregroundCalls, std::vector<platform::WindowHandle>{kZtree});
  EXPECT_FALSE(stepFocusReturn(f.p, f.desktop, kZtree));
  f.p.focusReturnCountdown = 1;
  EXPECT_FALSE(stepFocusReturn(f.p, f.desktop, 0));  // no ZTree: nothing
  // A window that has gone (a handle from a record, say) is not addressed.
  f.desktop.close(kZtree);
  // Set to 1 again so that the count runs out on this call, and only the closed window can hold
  // the handover back.
  f.p.focusReturnCountdown = 1;
  EXPECT_FALSE(stepFocusReturn(f.p, f.desktop, kZtree));
  returnFocusToZtree(f.p, f.desktop, kZtree, true);
  EXPECT_EQ(f.desktop.foregroundCalls.size(), 1u);
}

}  // namespace
}  // namespace ovra::viewer::ztree
