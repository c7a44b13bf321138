/*
 * Decides what the pointer means for the panes and menus by turning pixels into a character cell
 * and asking the pane state what lies on it. Hovering moves the highlight or switches menus, a
 * press claims the click and may open or close something, and the release picks the menu item. All
 * of them work on the viewer's one pane state, so a menu has to survive the press for the release
 * to find it.
 */
#include "viewer/shell/pane_mouse.h"

#include "viewer/screen/mouse_fields.h"
#include "viewer/shell/pane_commands.h"

namespace ovra::viewer::shell {
namespace {

using screen::SlotKind;

struct CellPosition {
  bool inside = false;
  int row = 0, column = 0;
};

CellPosition cellAt(const screen::ScreenGeometry& g, int x, int y) {
  CellPosition p;
  p.inside = screen::cellAt(g, x, y, p.row, p.column);
  return p;
}

screen::MouseField fieldOf(SlotKind slot) {
  switch (slot) {
    case SlotKind::Warning: return screen::MouseField::WarnPane;
    case SlotKind::Help: return screen::MouseField::HelpPane;
    case SlotKind::Menu: break;
  }
  return screen::MouseField::Menu;
}

}  // namespace

screen::OverlayHit paneUnderPointer(const Viewer& v, int x, int y) {
  const CellPosition cell = cellAt(v.screen.geometry, x, y);
  if (!cell.inside) return {};
  const screen::PaneHit hit = screen::paneAt(v.panes, v.screen.geometry, cell.row, cell.column);
  if (!hit.inPane) return {};
  return {fieldOf(hit.slot), hit.target, hit.menuItem};
}

void paneHover(Viewer& v, int x, int y) {
  screen::RedrawFlags& redraw = v.screen.redrawFlags;
  const CellPosition cell = cellAt(v.screen.geometry, x, y);
  const screen::PaneHit hit = cell.inside ? screen::paneAt(v.panes, v.screen.geometry, cell.row, cell.column)
                                          : screen::PaneHit{};
  // Item 0 stands for no item, so leaving the menu, or the window's cells, passes 0 on to the
  // highlight as well.
  const int item = hit.inPane && hit.slot == SlotKind::Menu ? hit.menuItem : 0;
  screen::highlightMenuItem(v.panes, item, redraw);
  const int open = v.panes.openMenu();
  if (open < 0 || item != 0 || !cell.inside) return;
  const int title = screen::menuTitleAt(cell.row, cell.column);
  // With menu 1 open, moving onto title 2 opens menu 2, while staying on title 1 changes nothing.
  if (title >= 0 && title != open) openMenu(v, title);
}

PanePress paneLeftPress(Viewer& v, int x, int y) {
  const CellPosition cell = cellAt(v.screen.geometry, x, y);
  if (!cell.inside) return {};
  screen::RedrawFlags& redraw = v.screen.redrawFlags;
  const screen::PaneHit hit = screen::paneAt(v.panes, v.screen.geometry, cell.row, cell.column);
  // This must precede the close below: with the menu gone, paneLeftRelease would find none open
  // and the item would never run.
  if (hit.inPane && hit.slot == SlotKind::Menu) return {true, {}};  // items act on release
  // The hit was taken before this close and still describes the pane under the press. A press on
  // the open menu's own title closes it here and opens it again further down.
  if (v.panes.openMenu() >= 0) screen::ClosePane(v.panes, SlotKind::Menu, redraw);
  if (hit.inPane) {
    if (hit.target.kind != screen::PaneTarget::Kind::None) return {true, hit.target};
    screen::ClosePane(v.panes, hit.slot, redraw);
    return {true, {}};
  }
  const int title = screen::menuTitleAt(cell.row, cell.column);
  if (title < 0) return {};
  openMenu(v, title);
  return {true, {}};
}

screen::PaneTarget paneLeftRelease(Viewer& v, int x, int y) {
  const CellPosition cell = cellAt(v.screen.geometry, x, y);
  if (!cell.inside || v.panes.openMenu() < 0) return {};
  const screen::PaneHit hit = screen::paneAt(v.panes, v.screen.geometry, cell.row, cell.column);
  if (!hit.inPane || hit.slot != SlotKind::Menu || hit.menuItem == 0) return {};
  // The hit is looked up before the menu closes, because afterwards the cell would no longer lead
  // to the item.
  screen::ClosePane(v.panes, SlotKind::Menu, v.screen.redrawFlags);
  return hit.target;
}

}  // namespace ovra::viewer::shell
