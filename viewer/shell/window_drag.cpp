/*
 * Turns the mouse's distance from the drag origin into a window move or a resize by whole cells.
 * Positions are client pixels, so a moved window carries its origin along and only resizing has to
 * advance it.
 */
#include "viewer/shell/window_drag.h"

#include "viewer/shell/window_layout.h"

namespace ovra::viewer::shell {
namespace {

// One step of a count towards the mouse: returns -1, 0 or +1 and moves the origin by a cell.
int resizeStep(int mouse, int& origin, int cell, int count, int min, int max) {
  // With cell 8, origin 400 and mouse 419, two calls return 1 and leave the origin at 416; the
  // remaining 3 pixels wait. At a limit the origin stays put.
  if (origin - mouse >= cell && count > min) {
    origin -= cell;
    return -1;
  }
  if (mouse - origin >= cell && count < max) {
    origin += cell;
    return 1;
  }
  return 0;
}

}  // namespace

bool dragMoveWindow(Viewer& v, ViewerWindow& window) {
  WindowState& w = v.window;
  const int dx = w.mouseX - w.originX, dy = w.mouseY - w.originY;
  if (dx == 0 && dy == 0) return false;
  moveWindowBy(v, window, dx, dy);
  return true;
}

bool dragResizeWindow(Viewer& v, ViewerWindow& window) {
  WindowState& w = v.window;
  const auto& g = v.screen.geometry;
  const int columns = resizeStep(w.mouseX, w.originX, g.cellWidth, v.settings.columns, screen::kMinColumns, screen::kMaxColumns);
  const int rows = resizeStep(w.mouseY, w.originY, g.cellHeight, v.settings.rows, screen::kMinRows, screen::kMaxRows);
  if (columns == 0 && rows == 0) return false;
  v.settings.columns = int16_t(v.settings.columns + columns);
  v.settings.rows = int16_t(v.settings.rows + rows);
  layoutWindow(v, window);
  return true;
}

}  // namespace ovra::viewer::shell
