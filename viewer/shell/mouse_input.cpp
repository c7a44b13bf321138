#include "viewer/shell/mouse_input.h"

#include "viewer/shell/picture_glue.h"
#include "viewer/shell/window_drag.h"
#include "viewer/viewing/file_views.h"

namespace ovra::viewer::shell {
namespace {

constexpr int kLeftMargin = 9, kRightMargin = 9, kTopMargin = 8, kBottomMargin = 6;
constexpr int kEdge = 2;  // the outermost pixels of the window move it

void storePosition(WindowState& w, int x, int y) {
  w.mouseX = x;
  w.mouseY = y;
  w.pointerInside = true;
}

// The common start of both presses: activation, capture and the drag origin.
void press(Viewer& v, ViewerWindow& window, int x, int y, uint8_t button) {
  WindowState& w = v.window;
  storePosition(w, x, y);
  w.active = true;
  w.lineAttribute = kLineAttributeActive;
  v.screen.redrawFlags |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
  window.captureMouse(true);
  w.capture = kCaptured | button;
  w.pendingButton = SystemButton::None;
  w.originX = x;
  w.originY = y;
}

// The scroll-bar drag: the pointer's offset below the top of the track (three cell heights and the
// top margin) sets the first shown row.
void scrollBarDrag(Viewer& v) {
  const auto& g = v.screen.geometry;
  if (viewing::scrollTo(v.view, v.screen.scrollIndicator, g.scrollIndicatorHeight,
                        v.window.mouseY - (3 * g.cellHeight + kTopMargin)))
    v.screen.redrawFlags |= screen::kRedrawEverything;
}

bool scrollBarUsable(const Viewer& v) {
  return !v.settings.comMode && v.view.viewType != viewing::ViewType::Graphic && v.screen.scrollIndicator.thumb != 0;
}

void release(Viewer& v, ViewerWindow& window, uint8_t button) {
  WindowState& w = v.window;
  window.captureMouse(false);
  w.capture &= uint8_t(~(kCaptured | button));
  w.drag = DragMode::None;
}

bool focusBack(const Viewer& v) { return v.settings.focusRedirection; }

bool inWorkArea(const screen::ScreenGeometry& g, int y) {
  const int row = (y - kTopMargin) / g.cellHeight;
  return y >= kTopMargin && row >= 3 && row < g.rows - 2;
}

SystemButton buttonOf(FrameHit hit) {
  switch (hit) {
    case FrameHit::MinimizeButton: return SystemButton::Minimize;
    case FrameHit::AlternateButton: return SystemButton::Alternate;
    case FrameHit::CloseButton: return SystemButton::Close;
    case FrameHit::ResizeCorner: return SystemButton::ResizeCorner;
    default: return SystemButton::None;
  }
}

MouseAction actionOf(SystemButton button) {
  switch (button) {
    case SystemButton::Minimize: return MouseAction::Minimize;
    case SystemButton::Alternate: return MouseAction::AlternateWindow;
    case SystemButton::Close: return MouseAction::Close;
    default: return MouseAction::None;
  }
}

}  // namespace

FrameHit frameHitAt(const screen::ScreenGeometry& g, int x, int y) {
  const int w = g.width, h = g.height;
  if (y >= h - kBottomMargin - g.cellHeight && x >= w - kRightMargin - 2 * g.cellWidth) return FrameHit::ResizeCorner;
  if (x < kEdge || w - x <= kEdge || y < kEdge || h - y <= kEdge) return FrameHit::DragArea;
  if (x < kLeftMargin || h - y <= kBottomMargin || (y < kTopMargin && x >= w - kRightMargin)) return FrameHit::Nothing;
  const int row = y < kTopMargin ? -1 : (y - kTopMargin) / g.cellHeight;
  const bool workAreaRow = row >= 3 && row < g.rows - 2;
  if (workAreaRow && w - x <= g.cellWidth + kRightMargin) return FrameHit::ScrollBar;
  if (w - x <= kRightMargin) return FrameHit::Nothing;
  const int column = (x - kLeftMargin) / g.cellWidth;
  // The top margin moves the window over the middle of the title line.
  if (y < kTopMargin) return column >= 30 && g.columns - column >= 22 ? FrameHit::DragArea : FrameHit::Nothing;
  if (row != 0) return FrameHit::Nothing;
  switch (g.columns - column) {
    case 5: return FrameHit::MinimizeButton;
    case 4: return FrameHit::AlternateButton;
    case 3: return FrameHit::CloseButton;
    default: return FrameHit::Nothing;
  }
}

MouseResult onMouseMove(Viewer& v, ViewerWindow& window, int x, int y, bool leftHeld, bool slid) {
  WindowState& w = v.window;
  storePosition(w, x, y);
  MouseResult result;
  if (!leftHeld) {
    if (w.capture == 0) w.drag = frameHitAt(v.screen.geometry, x, y) == FrameHit::DragArea ? DragMode::WindowMove : DragMode::None;
    v.screen.redrawFlags |= screen::kRedrawTopLines;
    if (w.active) v.screen.redrawFlags |= screen::kRedrawBottomLines;
    return result;
  }
  if (w.drag == DragMode::Content) {
    // The picture follows the pointer.
    if (dragPicture(v, x - w.originX, y - w.originY)) v.screen.redrawFlags |= screen::kRedrawEverything;
    w.originX = x;
    w.originY = y;
    return result;
  }
  if (w.drag == DragMode::ScrollBar) {
    if (y != w.originY && scrollBarUsable(v)) scrollBarDrag(v);
    w.originY = y;
    return result;
  }
  if (slid) return result;
  if (w.pendingButton == SystemButton::ResizeCorner) result.windowChanged = dragResizeWindow(v, window);
  else if (w.pendingButton == SystemButton::None && w.drag == DragMode::WindowMove)
    result.windowChanged = dragMoveWindow(v, window);
  return result;
}

MouseResult onLeftButtonDown(Viewer& v, ViewerWindow& window, int x, int y) {
  if (v.window.capture & kLeftDown) return {};
  press(v, window, x, y, kLeftDown);
  if (v.window.drag == DragMode::WindowMove) return {};
  const FrameHit hit = frameHitAt(v.screen.geometry, x, y);
  if (hit == FrameHit::ScrollBar && scrollBarUsable(v)) {
    v.window.drag = DragMode::ScrollBar;
    scrollBarDrag(v);  // the view jumps to the pointer at once
  } else if (hit == FrameHit::Nothing && v.screen.mode.graphicView && inWorkArea(v.screen.geometry, y)) {
    v.window.drag = DragMode::Content;
  } else {
    v.window.pendingButton = buttonOf(hit);
  }
  return {};
}

MouseResult onLeftButtonUp(Viewer& v, ViewerWindow& window, int x, int y) {
  WindowState& w = v.window;
  if (!(w.capture & kLeftDown)) return {};
  storePosition(w, x, y);
  release(v, window, kLeftDown);
  MouseResult result;
  const SystemButton pending = w.pendingButton;
  w.pendingButton = SystemButton::None;
  if (pending != SystemButton::None && pending == buttonOf(frameHitAt(v.screen.geometry, x, y))) {
    result.action = actionOf(pending);
    if (result.action == MouseAction::Minimize) w.minimized = true;
    if (result.action != MouseAction::None) return result;
  }
  v.screen.redrawFlags |= screen::kRedrawTopLines | screen::kRedrawBottomLines;
  if (focusBack(v)) {
    result.focusZtree = true;
    v.screen.redrawFlags |= screen::kRedrawEverything;
  }
  return result;
}

MouseResult onRightButtonDown(Viewer& v, ViewerWindow& window, int x, int y) {
  press(v, window, x, y, kRightDown);
  return {};
}

MouseResult onRightButtonUp(Viewer& v, ViewerWindow& window) {
  release(v, window, kRightDown);
  MouseResult result;
  result.focusZtree = focusBack(v);
  return result;
}

void onMouseWheel(Viewer& v, int delta, bool shift) {
  const WindowState& w = v.window;
  if (!w.pointerInside || w.capture != 0 || v.settings.comMode) return;
  const bool up = delta >= 0;  // only the sign counts: a delta of -60 is a step down
  if (v.view.viewType == viewing::ViewType::Graphic) {
    if (zoomPictureCommand(v, up)) v.screen.redrawFlags |= screen::kRedrawEverything;
    return;
  }
  const bool moved = shift ? (up ? viewing::pageUp(v.view) : viewing::pageDown(v.view))
                           : (up ? viewing::wheelUp(v.view) : viewing::wheelDown(v.view));
  if (moved) v.screen.redrawFlags |= screen::kRedrawEverything;
}

}  // namespace ovra::viewer::shell
