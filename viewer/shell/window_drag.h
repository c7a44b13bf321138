#pragma once
// Dragging the window with the left button: moving it by a drag area, resizing it by the corner.

#include "viewer/shell/viewer.h"
#include "viewer/shell/viewer_window.h"

namespace ovra::viewer::shell {

// The window follows the mouse's travel since the drag origin; the stored position is the unslid
// one. False when the mouse did not move.
bool dragMoveWindow(Viewer& viewer, ViewerWindow& window);

// At most one column and one row per call, each once the mouse has travelled a whole cell from
// the origin, within 50..200 columns and 12..124 rows; the window is laid out again when anything
// changed. True when a step was made.
bool dragResizeWindow(Viewer& viewer, ViewerWindow& window);

}  // namespace ovra::viewer::shell
