#pragma once
// The four pull-down menus of the menu bar: File, View, Tool and Help. Each is a page of kind 'm'
// whose rows are its items; the first cell of a row is its mark (0x10 on the active choice) and the
// key hint at its right names the Sh/Ctrl key that does the same. Separator rows are 0xC4 and do
// nothing. Marks and the hints that move with them are derived from the viewer's state when the
// menu is drawn, so the menus never hold state of their own.

#include <string>

#include "viewer/screen/pages.h"

namespace ovra::viewer::screen {

constexpr int kMenuCount = 4;
enum MenuNumber { kFileMenu, kViewMenu, kToolMenu, kHelpMenu };

// The screen row (0-based) of every menu's first item, under the menu bar.
constexpr int kMenuFirstRow = 3;

// The state the marks and moving key hints show.
struct MenuMarks {
  bool comMode = false;         // "Comm Mode" marked, the F7 hint on "View Mode"
  bool noSlide = false;         // "No Sliding" marked
  bool quitWithZtree = false;   // "Quit with Z" marked while requested or armed
  bool priorityNormal = false;  // "Priority Up" marked, hint "4" instead of "5"
};

constexpr uint8_t kMenuMark = 0x10;
constexpr uint8_t kSeparator = 0xC4;

const PageRecord& menuPage(int menu);

// The target of a 1-based item row; None for separators and rows outside the menu.
PaneTarget menuItem(int menu, int item);

// A 1-based item row as drawn, marks and hints applied (the page's width).
std::string menuRowText(int menu, int item, const MenuMarks& marks);

bool isSeparator(int menu, int item);

// The menu whose title lies at a cell of the menu bar (row 2, four cells from column 2, 8, 14 and
// 20), or -1.
int menuTitleAt(int row, int column);

}  // namespace ovra::viewer::screen
