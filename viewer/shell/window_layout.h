#pragma once
// A new layout of the whole window: after a font step, a resize, the alternate placement, a
// settings reload or a color sync.

#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// Lays the screen out for the current font and the settings' columns and rows (the pixel budget
// may lower the rows) and keeps the settings' size in step with it. False only when the screen
// buffers cannot be had. Until the background is rebuilt the window shows the desktop's color.
bool layoutScreenFromSettings(Viewer& viewer, uint32_t desktopColorRef);

// The same, then the window takes its new size at the stored position.
bool layoutWindow(Viewer& viewer, ViewerWindow& window);

// Moves the window by dx, dy pixels and keeps the position in the settings record (the mouse's
// window drag and the keyboard's move steps).
void moveWindowBy(Viewer& viewer, ViewerWindow& window, int dx, int dy);

}  // namespace ovra::viewer::shell
