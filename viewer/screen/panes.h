#pragma once
// The open panes: one slot per kind (warning or note, help, menu), each showing one page placed on
// the screen when it was opened. The panes are laid over the work area's cells on every redraw,
// so they survive whatever the views write underneath, and the topmost gets a one-pixel frame.

#include <array>
#include <cstdint>

#include "viewer/screen/menus.h"
#include "viewer/screen/pages.h"
#include "viewer/screen/screen.h"

namespace ovra::viewer::screen {

enum class SlotKind : uint8_t { Warning, Help, Menu };
constexpr int kSlotCount = 3;

// A link of an open pane on the screen: 0-based row and inclusive columns.
struct LinkRect {
  int row = 0, firstColumn = 0, lastColumn = -1;
  PaneTarget target;
};

struct PaneSlot {
  bool open = false;
  const PageRecord* page = nullptr;
  int menu = -1;  // the menu number of a menu page
  // 0-based screen cells of the whole page, as placed when it opened.
  int left = 0, right = 0, top = 0, bottom = 0;
  std::array<LinkRect, 3> links{};
  int linkCount = 0;
  int highlightedItem = 0;  // menus: the 1-based item row under the pointer, 0 for none
};

struct Panes {
  std::array<PaneSlot, kSlotCount> slots{};
  bool accentsPageSilenced = false;  // set by the "Annoy" link of "Floating accents:"
  // The Error pane's page, made when it opens; the warning slot points at it while it shows, so
  // the panes are never copied.
  PageRecord errorPage{'w', 0, 6, 6, PaneStyleId::Error, {}, {}, {}};

  Panes() = default;
  Panes(const Panes&) = delete;
  Panes& operator=(const Panes&) = delete;

  PaneSlot& slot(SlotKind k) { return slots[size_t(k)]; }
  const PaneSlot& slot(SlotKind k) const { return slots[size_t(k)]; }
  bool anyOpen() const { return slots[0].open || slots[1].open || slots[2].open; }
  // Bits 0x01 menu, 0x02 help, 0x04 warning or note.
  uint8_t openSet() const;
  int openMenu() const { return slot(SlotKind::Menu).open ? slot(SlotKind::Menu).menu : -1; }
};

// Where a page of the given size stands on a screen of `columns` x `rows`: 0-based cells of its
// edges. A negative row counts from the bottom (row -h puts the bottom edge on the last work-area
// row) and never reaches into the top lines; a negative column counts from the right (-w ends the
// page on the second-to-last column); no page starts left of the second column.
struct PaneRectangle {
  int left, right, top, bottom;
};
PaneRectangle paneRectangle(int8_t row, int8_t column, int width, int height, int columns,
                            int rows);

// The slot a page opens in.
SlotKind slotOf(const PageRecord& page);

// Opens the page in the slot of its kind, replacing what that slot showed, placed for the
// geometry now in force; marks everything for redraw.
void OpenPage(Panes& panes, PageId page, const ScreenGeometry& g, RedrawFlags& redraw);
// Opens the Error pane in the warning slot: `title` (a text of the program's own) over one line of
// `message`, of which at most kErrorMessageCells characters show.
constexpr size_t kErrorMessageCells = 48;
void OpenErrorPane(Panes& panes, std::string_view title, std::string_view message, const ScreenGeometry& g,
                   RedrawFlags& redraw);
// Opens menu 0..3 (File, View, Tool, Help) in the menu slot.
void OpenMenu(Panes& panes, int menu, const ScreenGeometry& g, RedrawFlags& redraw);
// Closes one slot (nothing when it is closed); marks everything for redraw.
void ClosePane(Panes& panes, SlotKind slot, RedrawFlags& redraw);
// Closes the menu if one is open, else the help pane, else the warning pane; false when none was
// open. Everything is marked for redraw either way.
bool CloseTopPane(Panes& panes, RedrawFlags& redraw);

// The part of a slot on the screen: never into the bottom lines nor the last column, however the
// window shrank after the page opened. Columns and rows are counts (0 when nothing shows).
struct VisiblePane {
  int left = 0, top = 0, columns = 0, rows = 0;
  bool cutRight = false, cutBottom = false;
};
VisiblePane visiblePart(const PaneSlot& slot, const ScreenGeometry& g);

// Lays the open slots over the cells in the order warning, help, menu; marks everything for redraw
// while any is open, so the control lines are composed in the same refresh.
void OverlayPanes(const Panes& panes, Screen& screen, const MenuMarks& marks);

// The one-pixel frame around the topmost open slot (the menu, else help, else warning), drawn into
// the frame buffer after the regions are composed.
void DrawPaneFrame(const Panes& panes, Screen& screen);

// What lies under a cell: the topmost open slot whose visible part holds it, and the link or menu
// item there. Slots are tested in the order warning, help, menu; a later hit wins.
struct PaneHit {
  bool inPane = false;
  SlotKind slot = SlotKind::Warning;
  PaneTarget target;  // a link, or the menu item under the cell
  int menuItem = 0;   // 1-based item row of the menu, 0 when not on an item
};
PaneHit paneAt(const Panes& panes, const ScreenGeometry& g, int row, int column);

// Sets the highlighted menu item (0 for none); true when it changed (the work area is marked).
bool highlightMenuItem(Panes& panes, int item, RedrawFlags& redraw);

// Carries out a link or item target: a page opens (replacing its slot's page, without closing the
// pane that held the link first); a command closes the open menu and is handed back for the
// caller to run. Answers the command to run, None when there is none.
PaneCommand followTarget(Panes& panes, const PaneTarget& target, const ScreenGeometry& g,
                         RedrawFlags& redraw);

}  // namespace ovra::viewer::screen
