/*
 * Turns a cell of the control lines into the field under it and what that field does.
 * controlFieldCode folds the cell into a code of the 6 x 60 picture, FieldCharAt reads the
 * character there, and fieldEntry looks up its action and help page; menuOpenedBy turns a menu
 * action into a menu number. Only constant tables are read, so nothing needs setting up first.
 */
#include "viewer/screen/field_map.h"

#include <array>

namespace ovra::viewer::screen {
namespace {

// Left half (the first 30 columns) and right half (the last 30) of each row of the map.
constexpr std::array<std::string_view, kFieldMapRows * 2> kFieldMap = {{
    " AAAA S RR  MMMM NV DDDDDDDDD ", "########## CCCCCC   BBB ??0!! ",  // title line
    " PPPPPPPPPPPPPPPPPPPPPPPP     ", "##########           TTTTTTTT ",  // selected file
    "  ffff  vvvv  tttt  hhhh      ", "            XXXXXXX LLLKKK kk ",  // menu bar, keyboard
    "                              ", "                             |",  // scroll bar only
    " ZZZZ GGG OOOOOOOOOOOOOOOOOOOO", "                cccccccccccc  ",  // rule of the bottom lines
    "                              ", "                   HHHHHHHHW /",  // last row
}};

// One help page serves the drag area and the three window buttons beside it.
constexpr PageId kDragPage = PageId::DragMinimizeClose;
constexpr PageId kMenusPage = PageId::Menus;

// Each non-blank character of the map has one entry here. Case matters: 'T' toggles translation
// while 't' opens the Tool menu.
constexpr FieldEntry kFieldEntries[] = {
    {'A', FieldAction::None, PageId::AboutOvra},
    {'S', FieldAction::ToggleFreeze, PageId::SyncStatus},
    {'R', FieldAction::ToggleFocusRedirection, PageId::FocusRedirection},
    {'M', FieldAction::ToggleDisplayMode, PageId::DisplayMode},
    {'N', FieldAction::None, PageId::FileNature},
    {'V', FieldAction::CycleViewType, PageId::ViewType},
    {'D', FieldAction::None, PageId::Dimensions},
    {kDragAreaChar, FieldAction::DragArea, kDragPage},
    {'C', FieldAction::None, PageId::AuxiliaryCounter},
    {'B', FieldAction::None, PageId::NewVersion},
    {kMinimizeChar, FieldAction::MinimizeButton, kDragPage},
    {kAlternateWindowChar, FieldAction::AlternateWindow, kDragPage},
    {kCloseChar, FieldAction::CloseButton, kDragPage},
    {'P', FieldAction::None, PageId::SelectedFile},
    {'T', FieldAction::ToggleTranslation, PageId::FileFormat},
    {'f', FieldAction::OpenFileMenu, kMenusPage},
    {'v', FieldAction::OpenViewMenu, kMenusPage},
    {'t', FieldAction::OpenToolMenu, kMenusPage},
    {'h', FieldAction::OpenHelpMenu, kMenusPage},
    {'X', FieldAction::None, PageId::MouseCoordinates},
    {'L', FieldAction::None, PageId::KeyboardLocks},
    {'K', FieldAction::None, PageId::KeyboardStatus},
    {'k', FieldAction::None, PageId::LastKey},
    {kScrollBarChar, FieldAction::ScrollBar, PageId::PageScroll},
    {'Z', FieldAction::ToggleCharset, PageId::ZoomCharset},
    {'G', FieldAction::None, PageId::GraphicFormat},
    {'O', FieldAction::OutputFile, PageId::OutputFilename},
    {'c', FieldAction::CrcField, PageId::Crc},
    {'H', FieldAction::None, PageId::SearchHits},
    {kNoteCellChar, FieldAction::None, PageId::WritingOvra},
    {kResizeCornerChar, FieldAction::ResizeCorner, PageId::WindowResize},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid and the caller must not free it.
const FieldEntry* fieldEntry(char character) {
  for (const FieldEntry& e : kFieldEntries)
    if (e.character == character) return &e;
  return nullptr;
}

char FieldCharAt(int code) {
  // The -1 of controlFieldCode ends here as a space, so a caller may pass that result on
  // unchecked.
  if (code < 0 || code >= kFieldMapRows * kFieldMapColumns) return kNoField;
  const int row = code / kFieldMapColumns, column = code % kFieldMapColumns;
  // Each map row is two strings, left half then right. Code 239 is row 3, column 59: string 7,
  // character 29, the '|'.
  return kFieldMap[size_t(row * 2 + column / kFieldMapHalf)][size_t(column % kFieldMapHalf)];
}

// These numbers must keep the order of MenuNumber, since they index the menu table.
int menuOpenedBy(FieldAction action) {
  switch (action) {
    case FieldAction::OpenFileMenu: return 0;
    case FieldAction::OpenViewMenu: return 1;
    case FieldAction::OpenToolMenu: return 2;
    case FieldAction::OpenHelpMenu: return 3;
    default: return -1;
  }
}

int rowCodeOf(int row, const ScreenGeometry& g) { return row <= g.rows / 2 ? row : row - g.rows; }

int columnCodeOf(int column, const ScreenGeometry& g) {
  return column <= g.columns / 2 ? column : column - g.columns;
}

int controlFieldCode(int row, int column, const ScreenGeometry& g) {
  // On 80 columns, column 79 has code -1 and map column 59, and columns 30 to 49 belong to no
  // field. The cell must lie on the screen: a row of -1 would pass for the last row.
  const int rowCode = rowCodeOf(row, g), columnCode = columnCodeOf(column, g);
  int mapRow;
  if (rowCode >= 0 && rowCode < kTopControlRows) mapRow = rowCode;
  else if (rowCode >= -kBottomControlRows && rowCode < 0) mapRow = rowCode + kFieldMapRows;
  else return -1;
  int mapColumn;
  if (columnCode >= 0 && columnCode < kFieldMapHalf) mapColumn = columnCode;
  else if (columnCode >= -kFieldMapHalf && columnCode < 0) mapColumn = columnCode + kFieldMapColumns;
  else return -1;
  return mapRow * kFieldMapColumns + mapColumn;
}

}  // namespace ovra::viewer::screen
