#pragma once
// The field map of the control lines: a 6 x 60 picture in which each character names a field with
// its left-click action and its help page. Row codes 0 to 2 are the top lines, 4 and 5 the two
// bottom lines, row code 3 holds only the scroll bar (column code 59). Column codes 0 to 29 are the
// first 30 screen columns, 30 + k is screen column cols - 30 + k, so the fields at the right end
// follow the window's width.

#include <cstdint>
#include "viewer/screen/pages.h"
#include "viewer/screen/screen_geometry.h"

namespace ovra::viewer::screen {

constexpr int kFieldMapRows = 6;
constexpr int kFieldMapColumns = 60;
constexpr int kFieldMapHalf = 30;

// The field-map characters the mouse handlers look for.
constexpr char kNoField = ' ';
constexpr char kMinimizeChar = '?';
constexpr char kAlternateWindowChar = '0';
constexpr char kCloseChar = '!';
constexpr char kResizeCornerChar = '/';
constexpr char kDragAreaChar = '#';
constexpr char kScrollBarChar = '|';
constexpr char kNoteCellChar = 'W';

// Codes of the fields the recognition names without the map.
constexpr int kDragAreaCode = 31;     // row 0, column 31
constexpr int kScrollBarCode = 239;   // row 3, column 59
constexpr int kResizeCornerCode = 359;  // row 5, column 59

// What a left click on a field does. The system buttons act on release, so their press only
// makes them pending; the minimize and close buttons, and the CRC field, have an action that
// changes nothing (the command cursor shows over them).
enum class FieldAction : uint8_t {
  None,
  ToggleFreeze,
  ToggleFocusRedirection,
  ToggleDisplayMode,
  CycleViewType,
  DragArea,
  MinimizeButton,
  AlternateWindow,
  CloseButton,
  ToggleTranslation,
  OpenFileMenu,
  OpenViewMenu,
  OpenToolMenu,
  OpenHelpMenu,
  ToggleCharset,
  OutputFile,
  CrcField,
  ScrollBar,
  ResizeCorner,
};

struct FieldEntry {
  char character;
  FieldAction action;
  PageId helpPage;  // the page a right click opens
};

// The entry a field-map character names; nullptr for a space or an unknown character.
const FieldEntry* fieldEntry(char character);

// The map's character at a field-map code (row code x 60 + column code); a space outside the map.
char FieldCharAt(int code);

// The menu (0 File .. 3 Help) a click on the field opens, or -1.
int menuOpenedBy(FieldAction action);

// Row and column codes of a screen cell: r when r <= rows / 2, else r - rows; likewise columns.
int rowCodeOf(int row, const ScreenGeometry& g);
int columnCodeOf(int column, const ScreenGeometry& g);

// The field-map code of a control-line cell: -1 for the middle columns and the work-area rows.
int controlFieldCode(int row, int column, const ScreenGeometry& g);

}  // namespace ovra::viewer::screen
