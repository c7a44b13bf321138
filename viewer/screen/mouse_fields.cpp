/*
 * Works out what the pointer is over and fills one MouseFields with the field, command, help page
 * and cursor that go with it. RecognizeField tests the regions from the outside in, first the
 * corner, edges and margins, then the cell, and small helpers write the result for the region that
 * matches. Within a cell, an open pane is laid over that result afterwards, and the switch to
 * another menu is decided last. The struct lives on between calls, so targets and cursor from an
 * earlier call remain in place while a button is held.
 */
#include "viewer/screen/mouse_fields.h"

namespace ovra::viewer::screen {
namespace {

constexpr int kEdgePixels = 2;  // the outermost pixels of the window move it
constexpr int kMenuTitleColumns = 26;  // row 2, columns 0 to 25: the menu titles
constexpr int kMenuBarRow = 2;
constexpr PageId kDragPage = PageId::DragMinimizeClose;

// Everything that does not outlive one recognition starts afresh.
void clearTargets(MouseFields& f) {
  // The field, the cursor and pixelX/pixelY are not reset here: the callers decide the first two,
  // and the pixel pair means something only while row and column are not -1.
  f.action = FieldAction::None;
  f.paneTarget = {};
  f.menuItem = 0;
  f.pointedMenu = -1;
  f.switchToMenu = -1;
  f.helpPage.reset();
  f.dragMove = false;
  f.fieldCode = -1;
  f.row = f.column = -1;
}

void dragArea(MouseFields& f, bool slid) {
  f.field = MouseField::Frame;
  f.fieldCode = kDragAreaCode;
  f.helpPage = kDragPage;
  f.dragMove = true;
  f.cursor = slid ? CursorId::NoEntry : CursorId::FourArrows;
}

void nothing(MouseFields& f) {
  f.field = MouseField::Frame;
  f.cursor = CursorId::Arrow;
}

void scrollBar(MouseFields& f) {
  f.field = MouseField::ScrollBar;
  f.fieldCode = kScrollBarCode;
  // The entry is used without a null test, so the field map has to keep one for this character.
  f.helpPage = fieldEntry(kScrollBarChar)->helpPage;
  f.cursor = CursorId::UpArrow;
}

void resizeCorner(MouseFields& f, bool slid) {
  f.field = MouseField::ControlField;
  f.fieldCode = kResizeCornerCode;
  f.action = FieldAction::ResizeCorner;
  f.helpPage = fieldEntry(kResizeCornerChar)->helpPage;
  f.cursor = slid ? CursorId::NoEntry : CursorId::NorthWestSouthEast;
}

// A field of the control lines: its entry gives the help page, the action and the cursor.
void controlField(MouseFields& f, int code, bool slid) {
  const char c = FieldCharAt(code);
  if (c == kDragAreaChar) return dragArea(f, slid);
  if (c == kResizeCornerChar) return resizeCorner(f, slid);
  f.field = MouseField::ControlField;
  f.fieldCode = code;
  f.cursor = CursorId::Arrow;
  const FieldEntry* entry = fieldEntry(c);
  if (!entry) return;
  f.helpPage = entry->helpPage;
  // The note cell stops here with its help page, no action and the plain arrow.
  if (c == kNoteCellChar) return;
  f.action = entry->action;
  f.pointedMenu = menuOpenedBy(entry->action);
  f.cursor = f.action == FieldAction::None ? CursorId::ArrowQuestion
             : f.pointedMenu >= 0         ? CursorId::PointingHand
                                          : CursorId::HandCommand;
}

// An open pane or menu under the pointer overrides what lies beneath it.
void overlay(MouseFields& f, const OverlayHit& hit, const CursorId previous) {
  f.field = hit.field;
  f.action = FieldAction::None;
  f.pointedMenu = -1;
  f.helpPage.reset();
  f.dragMove = false;
  f.paneTarget = hit.target;
  if (hit.field == MouseField::Menu && hit.menuItem > 0) {
    f.menuItem = hit.menuItem;
    f.cursor = previous;  // an item keeps the cursor the pointer came with
    return;
  }
  f.cursor = hit.target.kind == PaneTarget::Kind::Command ? CursorId::HandCommand
             : hit.target.kind == PaneTarget::Kind::Page  ? CursorId::PointingHand
                                                          : CursorId::Arrow;
}

}  // namespace

bool cellAt(const ScreenGeometry& g, int x, int y, int& row, int& column) {
  if (x < kLeftMargin || y < kTopMargin || x >= g.width - kRightMargin || y >= g.height - kBottomMargin)
    return false;
  row = (y - kTopMargin) / g.cellHeight;
  column = (x - kLeftMargin) / g.cellWidth;
  // Pixels left over when the inner area is not a whole number of cells fail here; row and column
  // have been written all the same.
  return row < g.rows && column < g.columns;
}

int fieldCodeAt(const ScreenGeometry& g, int x, int y) {
  int row, column;
  if (!cellAt(g, x, y, row, column)) return -1;
  return controlFieldCode(row, column, g);
}

void LeaveWindow(MouseFields& f, bool captured) {
  clearTargets(f);
  f.field = MouseField::Outside;
  if (!captured) f.cursor = CursorId::Arrow;
}

void RecognizeField(MouseFields& f, const ScreenGeometry& g, const PointerInput& in) {
  const int x = in.x, y = in.y, w = g.width, h = g.height;
  if (x < 0 || y < 0 || x >= w || y >= h) return LeaveWindow(f, in.captured);
  if (in.captured) {
    if (in.dragging) return;
    int row, column;
    // In a margin cellAt leaves row and column unset, so the code is looked up only after a hit;
    // -1 then counts as WorkArea.
    const bool inCell = cellAt(g, x, y, row, column);
    f.fieldCode = inCell ? controlFieldCode(row, column, g) : -1;
    f.field = f.fieldCode >= 0 ? MouseField::ControlField : MouseField::WorkArea;
    return;
  }
  // Saved before the reset, since overlay gives a menu item the cursor of the previous
  // recognition.
  const CursorId previous = f.cursor;
  clearTargets(f);
  f.cursor = CursorId::Arrow;
  // 2: the resize corner, 3: the window's edges, 4: the top margin, 5: the other margins.
  if (y >= h - kBottomMargin - g.cellHeight && x >= w - kRightMargin - 2 * g.cellWidth)
    return resizeCorner(f, in.slid);
  // Tested after the corner, so edge pixels inside the corner resize the window rather than move
  // it. With w = 400 the right edge is x = 398 and 399.
  if (x < kEdgePixels || w - x <= kEdgePixels || y < kEdgePixels || h - y <= kEdgePixels)
    return dragArea(f, in.slid);
  if (y < kTopMargin) {
    const int c = (x - kLeftMargin) / g.cellWidth;
    // The drag area of the top lines goes on into the margin: with 80 columns its last cell is c =
    // 58, where 80 - 58 = 22.
    if (x >= kLeftMargin && c >= kFieldMapHalf && g.columns - c >= 22) return dragArea(f, in.slid);
    return nothing(f);
  }
  if (y >= h - kBottomMargin || x < kLeftMargin) return nothing(f);
  // 6: the cell.
  const int row = (y - kTopMargin) / g.cellHeight;
  const int column = (x - kLeftMargin) / g.cellWidth;
  const int rowCode = rowCodeOf(row, g);
  const bool workAreaRow = rowCode >= kTopControlRows || rowCode < -kBottomControlRows;
  // 7: the right margin.
  if (x >= w - kRightMargin) {
    if (workAreaRow && !in.graphicView) return scrollBar(f);
    return nothing(f);
  }
  f.row = row;
  f.column = column;
  f.pixelX = (x - kLeftMargin) % g.cellWidth;
  f.pixelY = (y - kTopMargin) % g.cellHeight;
  if (!workAreaRow) {  // 8: the control lines
    const int code = controlFieldCode(row, column, g);
    if (code >= 0) controlField(f, code, in.slid);
    else if (rowCode == 0 || rowCode == 1) dragArea(f, in.slid);
    else nothing(f);
  } else if (!in.graphicView && w - x <= g.cellWidth + kRightMargin) {  // 9
    // The last cell column of the work area belongs to the scroll bar too; unlike in the margin,
    // row and column stay set.
    scrollBar(f);
  } else {
    f.field = MouseField::WorkArea;
  }
  f.row = row;
  f.column = column;
  if (in.overlay.field != MouseField::Outside) overlay(f, in.overlay, previous);  // 10
  // 11: along the menu bar the open menu follows the pointer.
  if (in.openMenu >= 0 && f.menuItem == 0 && row == kMenuBarRow && column < kMenuTitleColumns &&
      f.pointedMenu >= 0 && f.pointedMenu != in.openMenu)
    f.switchToMenu = f.pointedMenu;
}

}  // namespace ovra::viewer::screen
