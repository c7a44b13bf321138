#pragma once
// The mouse. What lies under the pointer is recognised on every tick and as it moves, and the
// cursor shows what a click would do; the button messages act on it: capture, the system buttons
// acted upon at release, the window moved by its drag areas and resized by its corner, the scroll
// bar's jump and drag, the content drag, the control-line fields' click actions and the right
// click's help page.

#include <optional>

#include "viewer/keys/command_executor.h"
#include "viewer/screen/pages.h"
#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

enum class MouseAction { None, Minimize, Close, AlternateWindow };

struct MouseResult {
  bool windowChanged = false;  // a move or resize step: the message answers 0
  bool focusZtree = false;     // the caller brings ZTree to the foreground when it knows one
  MouseAction action = MouseAction::None;
  // A right press on a field with a help page: the page for the panes to open (area-sensitive help).
  std::optional<screen::PageId> helpPage;
  screen::PaneTarget paneTarget;  // a menu item for the caller to follow (followPaneTarget)
};

// The end of the tick's mouse step: the field under the pointer while it is inside the window,
// else none (and the arrow unless a button is held).
void trackPointer(Viewer& viewer, ViewerWindow& window);

// While a slide holds the window aside it neither moves nor resizes.
// The field actions run through `commands` (none: they do nothing).
MouseResult onMouseMove(Viewer& viewer, ViewerWindow& window, int x, int y, bool leftHeld);
MouseResult onLeftButtonDown(Viewer& viewer, ViewerWindow& window, int x, int y, keys::CommandExecutor* commands = nullptr);
MouseResult onLeftButtonUp(Viewer& viewer, ViewerWindow& window, int x, int y);
MouseResult onRightButtonDown(Viewer& viewer, ViewerWindow& window, int x, int y);
MouseResult onRightButtonUp(Viewer& viewer, ViewerWindow& window);

// WM_MOUSEWHEEL: one step by the sign of `delta` (wheel up for 0 or more), a page with Shift;
// nothing while no field is under the pointer or the mouse is captured, or in Com mode.
void onMouseWheel(Viewer& viewer, int delta, bool shift);

}  // namespace ovra::viewer::shell
