/*
 * Decides the viewer's horizontal place and Z-order in Placement first, and moves the window
 * later. trackMouseAndSlide computes the offset, slideAside and slideBack turn it into currentX,
 * and checkForeground queues a Z-order request that applyZOrderRequest carries out together with
 * the position. Both slide functions reset zOrderState to Undecided, so that the next foreground
 * check queues a placement even when the Z-order itself stays the same.
 */
#include "viewer/ztree/placement.h"

namespace ovra::viewer::ztree {
namespace {

constexpr int32_t kMinimumVerticalOverlap = 5;

bool inside(const platform::Rect& r, const platform::Point& p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// How far the viewer reaches into ZTree's window from the side its center is on: negative from
// the left, not negative from the right; nothing when it does not reach in.
bool horizontalOverlap(const SlideGeometry& g, int32_t middle, int32_t& d) {
  // A viewer at x 100, 300 wide, against a ZTree left edge of 350 gives 350 - 400 = -50, a move 50
  // to the left. On the other side, a ZTree right edge of 1150 and x 1000 give 150 to the right.
  if (g.baseX + g.width / 2 <= middle) {
    d = g.ztree.left - (g.baseX + g.width);
    return d < 0;
  }
  d = g.ztree.right - g.baseX;
  return d >= 0;
}

void requestZOrder(Placement& p, ZOrderState state, platform::ZOrder order) {
  // An unchanged state queues nothing, so repeated checks do not place the window again.
  if (p.zOrderState == state) return;
  p.zOrderState = state;
  p.zOrderRequested = true;
  p.zOrderRequest = order;
}

}  // namespace

int32_t slideOffsetFor(const SlideGeometry& g, uint8_t mode) {
  const platform::Rect& z = g.ztree;
  const int32_t middle = z.left + (z.right - z.left) / 2;
  int32_t d = 0;
  if (!horizontalOverlap(g, middle, d)) return 0;
  // A viewer bottom of 400 against a ZTree top of 395 gives -5 and does not count; a top of 394
  // gives -6 and does.
  if (!(z.top - g.bottom < -kMinimumVerticalOverlap && z.bottom - g.top > kMinimumVerticalOverlap)) return 0;
  switch (mode) {
    case 'v': case 'x': case 'm': return d;               // out of ZTree's window
    case 'l': return middle - g.baseX;                     // left edge to ZTree's middle
    case 'r': return middle - g.baseX - g.width;           // right edge to ZTree's middle
    case '7': {                                            // left edge to the split window's line
      // For a ZTree window from 0 to 1000 and a cell width of 8, the line is 0 + 100 + 43 + 21 =
      // 164; a viewer at x 50 then gets the offset 114.
      const int32_t line = z.left + (z.right - z.left) * 10 / 100 + 43 +
                           (g.cellWidth >= 5 ? 7 * (g.cellWidth - 5) : 0);
      return line - g.baseX;
    }
    default: return 0;
  }
}

void slideAside(Placement& p, int32_t baseX) {
  if (!p.noSlide) {
    p.currentX = baseX + p.slideOffset;
    // Set even for an offset of 0, which is why slidAside also compares currentX with baseX.
    p.slid = true;
  }
  p.zOrderState = ZOrderState::Undecided;
}

void slideBack(Placement& p, int32_t baseX) {
  if (!p.noSlide) {
    p.currentX = baseX;
    p.slid = false;
  }
  p.zOrderState = ZOrderState::Undecided;
}

void stopSliding(Placement& p, int32_t baseX) {
  p.noSlide = true;
  p.slid = false;
  p.currentX = baseX;
}

void toggleNoSlide(Placement& p, int32_t baseX) {
  if (p.noSlide) p.noSlide = false;
  else stopSliding(p, baseX);
}

void applyZOrderRequest(Placement& p, platform::Desktop& desktop, bool modifierHeld, int32_t baseX,
                        int32_t windowY) {
  // While a modifier is held the request stays pending, and a later call carries it out.
  if (!p.zOrderRequested || modifierHeld) return;
  if (!p.slid) p.currentX = baseX;
  desktop.place(p.viewerWindow, p.zOrderRequest, p.currentX, windowY);
  p.zOrderRequested = false;
}

void trackMouseAndSlide(Placement& p, uint8_t ztreeMode, int32_t baseX, int cellWidth) {
  const platform::Rect& v = p.viewerRect;
  // Must precede the mode check, because slideAside reads slideOffset.
  p.slideOffset = slideOffsetFor({p.ztreeRect, baseX, v.right - v.left, v.top, v.bottom, cellWidth}, ztreeMode);
  if (ztreeMode != p.lastZtreeMode) {
    p.lastZtreeMode = ztreeMode;
    slideAside(p, baseX);
  }
  p.cursorInViewer = inside(v, p.cursor);
  p.mouseOver = !p.cursorInViewer && inside(p.ztreeRect, p.cursor) ? '1' : '0';
  p.cursorInWindow = p.cursorInViewer ? platform::Point{p.cursor.x - v.left, p.cursor.y - v.top} : platform::Point{};
}

void checkForeground(Placement& p, platform::WindowHandle focus, platform::WindowHandle ztreeWindow,
                     uint8_t ztreeMode, FollowState followState, int32_t baseX) {
  // Without the test for 0, a focus of 0 would pass for an unknown ZTree window.
  const bool ours = focus == p.viewerWindow || (ztreeWindow != 0 && focus == ztreeWindow);
  if (!ours) {
    const bool stayAbove = p.noBackZOrder || followState != FollowState::Following;
    requestZOrder(p, ZOrderState::LeftTop, stayAbove ? platform::ZOrder::NotTopmost : platform::ZOrder::Bottom);
    return;
  }
  if (ztreeMode == kModeNormal) slideBack(p, baseX);
  else slideAside(p, baseX);
  requestZOrder(p, ZOrderState::OnTop, platform::ZOrder::Topmost);
}

void returnFocusToZtree(Placement& p, platform::Desktop& desktop, platform::WindowHandle ztreeWindow,
                        bool focusRedirection) {
  if (!focusRedirection || ztreeWindow == 0 || !desktop.isWindow(ztreeWindow)) return;
  desktop.setForeground(ztreeWindow);
  p.viewerHasFocus = false;
}

bool stepFocusReturn(Placement& p, platform::Desktop& desktop, platform::WindowHandle ztreeWindow) {
  // A countdown of 3 returns false twice and acts on the third call. If ZTree's window is gone by
  // then, the countdown stays at 0 and nothing is retried.
  if (p.focusReturnCountdown == 0 || --p.focusReturnCountdown != 0) return false;
  if (ztreeWindow == 0 || !desktop.isWindow(ztreeWindow)) return false;
  desktop.setForeground(ztreeWindow);
  p.viewerHasFocus = false;
  return true;
}

}  // namespace ovra::viewer::ztree
