#pragma once
// What lies under the mouse pointer: recognised on every tick from the pointer's pixel position,
// the field map of the control lines and the open panes, it tells the button handlers what a click
// would do and chooses the cursor that shows it.

#include <cstdint>
#include <optional>

#include "viewer/screen/field_map.h"
#include "viewer/screen/screen_geometry.h"

namespace ovra::viewer::screen {

enum class MouseField : uint8_t {
  Outside = 0,       // the pointer is not over the window
  Frame = 1,         // a margin, the window's edge or the middle of the top lines
  ControlField = 2,  // a field of the field map, the resize corner
  WorkArea = 4,
  ScrollBar = 5,
  WarnPane = 7,
  HelpPane = 8,
  Menu = 9,
};

// The cursor resources, ids 1 to 17.
enum class CursorId : uint8_t {
  Arrow = 1, ArrowFrame, NoEntry, ClosedHand, ClosedHandLeft, FourArrows, ArrowQuestion,
  PointingHand, ArrowHourglass, Crosshair, UpDown, LeftRight, NorthWestSouthEast, UpArrow,
  HandCommand, TextBeam, Blot,
};
constexpr int kCursorCount = 17;

// What an open pane or menu offers at the pointer's cell, as the panes report it.
struct OverlayHit {
  MouseField field = MouseField::Outside;  // WarnPane, HelpPane or Menu; Outside when no pane
  PaneTarget target;  // a link, or the menu item under the pointer
  int menuItem = 0;   // the 1-based item row of the menu under the pointer, 0 for none
};

struct PointerInput {
  int x = 0, y = 0;  // client pixels
  bool graphicView = false;  // the right margin is no scroll bar then
  bool slid = false;         // the window is slid aside: it can be neither moved nor resized
  bool captured = false;     // a button is held
  bool dragging = false;     // a drag mode is set: nothing is recognised anew
  int openMenu = -1;         // the open menu, -1 for none
  OverlayHit overlay;        // what the panes hold at the pointer's cell
};

// The recognition's result; it lives from one tick to the next.
struct MouseFields {
  MouseField field = MouseField::Outside;
  int fieldCode = -1;  // row code x 60 + column code, -1 when no field-map code applies
  int row = -1, column = -1;  // the cell under the pointer
  int pixelX = 0, pixelY = 0;  // the pointer's pixel inside that cell
  FieldAction action = FieldAction::None;  // the pointed command of a control-line field
  PaneTarget paneTarget;  // the pointed link or menu item: a page to open or a command to run
  int menuItem = 0;     // the highlighted menu item
  int pointedMenu = -1;  // a menu title under the pointer opens this menu
  int switchToMenu = -1;  // with a menu open, hovering another menu's title opens that one
  std::optional<PageId> helpPage;  // the page a right click opens
  bool dragMove = false;  // over a drag area: a left press starts the window move
  CursorId cursor = CursorId::Arrow;
};

// One recognition for the pointer inside the window (not minimized). While a button is held the
// cursor and the targets stay as they were; without a drag mode the field and its code follow the
// pointer, so a release over a system button can be told.
void RecognizeField(MouseFields& fields, const ScreenGeometry& g, const PointerInput& in);

// The pointer left the window: no field, the highlight gone, the arrow unless a button is held.
void LeaveWindow(MouseFields& fields, bool captured);

// The cell under a pixel; false in the margins (the panes are asked about this cell).
bool cellAt(const ScreenGeometry& g, int x, int y, int& row, int& column);

// The field-map code at a pixel (for the release over a system button): control-line cells only,
// -1 elsewhere.
int fieldCodeAt(const ScreenGeometry& g, int x, int y);

}  // namespace ovra::viewer::screen
