#pragma once
// The mouse over the panes and menus: the menu item under the pointer is highlighted, a press on a
// menu title opens its menu (and moving along the bar with a menu open switches menus), a press on
// a link follows it, a press elsewhere in a pane closes the pane, a press outside an open menu
// closes the menu, and a menu item runs when the left button is released over it.

#include "viewer/screen/mouse_fields.h"
#include "viewer/screen/pages.h"
#include "viewer/shell/viewer.h"

namespace ovra::viewer::shell {

// What the open panes hold under the pointer, for the recognition of the field there: the pane,
// and the link or menu item under it; nothing outside the panes.
screen::OverlayHit paneUnderPointer(const Viewer& viewer, int x, int y);

// A pointer move without a button.
void paneHover(Viewer& viewer, int x, int y);

struct PanePress {
  bool taken = false;         // the press is the panes': nothing else acts on it
  screen::PaneTarget target;  // a link to follow
};
PanePress paneLeftPress(Viewer& viewer, int x, int y);

// The item under the pointer when the left button is released over an open menu; the menu is
// closed then. A release elsewhere, or over a separator, gives no target and leaves the menu.
screen::PaneTarget paneLeftRelease(Viewer& viewer, int x, int y);

}  // namespace ovra::viewer::shell
