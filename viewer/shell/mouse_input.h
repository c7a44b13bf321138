#pragma once
// The mouse messages of the viewer's window: capture, the drag modes that move and resize the
// window, the system buttons acted upon at release, and activation by a click. What lies under the
// pointer comes from `frameHitAt`; the content, scroll-bar and wheel steps act on the view.

#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// What the window frame offers at a client pixel (margins 9/9/8/6 around the cells).
// The system buttons are the cells "_", "/" and "X" near the right end of the title line.
// The scroll bar is the right margin (and the last text column) beside the work area.
enum class FrameHit { Nothing, DragArea, ResizeCorner, MinimizeButton, AlternateButton, CloseButton, ScrollBar };
FrameHit frameHitAt(const screen::ScreenGeometry& g, int x, int y);

enum class MouseAction { None, Minimize, Close, AlternateWindow };

struct MouseResult {
  bool windowChanged = false;  // a move or resize step: the message answers 0
  bool focusZtree = false;     // the caller brings ZTree to the foreground when it knows one
  MouseAction action = MouseAction::None;
};

// `slid` is true while the window is slid aside: it then neither moves nor resizes.
MouseResult onMouseMove(Viewer& viewer, ViewerWindow& window, int x, int y, bool leftHeld, bool slid);
MouseResult onLeftButtonDown(Viewer& viewer, ViewerWindow& window, int x, int y);
MouseResult onLeftButtonUp(Viewer& viewer, ViewerWindow& window, int x, int y);
MouseResult onRightButtonDown(Viewer& viewer, ViewerWindow& window, int x, int y);
MouseResult onRightButtonUp(Viewer& viewer, ViewerWindow& window);

// WM_MOUSEWHEEL: one step by the sign of `delta` (wheel up for 0 or more), a page with Shift;
// nothing while the pointer is outside the window or the mouse is captured, or in Com mode.
void onMouseWheel(Viewer& viewer, int delta, bool shift);

}  // namespace ovra::viewer::shell
