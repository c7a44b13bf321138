/*
 * Opens, closes, draws and hit-tests panes held in three slots: warnings, help pages and menus.
 * Opening turns a page's placement bytes and link words into 0-based grid positions stored in its
 * slot; these hold for the geometry given then and are not recomputed when drawing or hit-testing
 * with another one. OverlayPanes writes the open panes into the screen's cells, and DrawPaneFrame
 * draws pixel lines around the topmost. For input, paneAt turns a cell into a target, and
 * followTarget opens the target's page or hands a command back for the caller to run.
 */
#include "viewer/screen/panes.h"

#include <algorithm>
#include <string>

#include "viewer/screen/cell_renderer.h"

namespace ovra::viewer::screen {
namespace {

// Drawing order, bottom first.
constexpr SlotKind kDrawOrder[] = {SlotKind::Warning, SlotKind::Help, SlotKind::Menu};
constexpr uint8_t kMenuHighlight = 0x28;

// Screen position of a page, 1-based, by its row and column bytes.
int topRowOf(int8_t row, int rows) {
  if (row >= 0) return row;
  // With 25 rows, a row byte of -3 gives 25 - 1 - 3 = 21. A result that falls within the top
  // control rows is moved to the first row below them.
  const int r = rows - 1 + row;
  return r <= kTopControlRows ? kTopControlRows + 1 : r;
}
int leftColumnOf(int8_t column, int columns) {
  // The minimum of 2 is 1-based, so a pane starts at grid column 1 at the earliest and column 0
  // stays uncovered.
  if (column >= 0) return std::max<int>(column, 2);
  return std::max(columns + column, 2);
}

void place(PaneSlot& slot, const PageRecord& page, const ScreenGeometry& g) {
  // The reset drops the former page's links, menu number and highlight, so whatever is specific to
  // a menu must be set after this call.
  slot = PaneSlot{};
  slot.open = true;
  // Only the address is kept: the record must outlive the open slot. Table pages last for the
  // whole program, and the error page is stored in Panes for this reason.
  slot.page = &page;
  const PaneRectangle r =
      paneRectangle(page.row, page.column, page.width, page.height(), g.columns, g.rows);
  slot.left = r.left;
  slot.right = r.right;
  slot.top = r.top;
  slot.bottom = r.bottom;
  for (const PageLink& link : page.links) {
    const LinkCells cells = linkCells(page, link);
    // Row 0 means the word was not found, since link rows start at 1. Links beyond the slot's
    // array are dropped.
    if (cells.row == 0 || slot.linkCount == int(slot.links.size())) continue;
    // Both columns are inclusive: a 4-cell word at column 5 of a pane whose left is 10 covers
    // columns 15 to 18.
    slot.links[size_t(slot.linkCount++)] = {slot.top + cells.row, slot.left + cells.column,
                                            slot.left + cells.column + cells.length - 1,
                                            link.target};
  }
}

// The result points into the slot, so it is valid only until the slot is placed again or closed.
const LinkRect* linkAt(const PaneSlot& slot, int row, int column) {
  for (int i = 0; i < slot.linkCount; ++i) {
    const LinkRect& l = slot.links[size_t(i)];
    if (l.row == row && column >= l.firstColumn && column <= l.lastColumn) return &l;
  }
  return nullptr;
}

// Relies on a reset slot having a negative menu number; OpenMenu alone sets another.
bool isMenu(const PaneSlot& slot) { return slot.menu >= 0; }

// A row of the slot's page as drawn, 0-based.
std::string rowOf(const PaneSlot& slot, int row, const MenuMarks& marks) {
  return isMenu(slot) ? menuRowText(slot.menu, row + 1, marks) : pageRowText(*slot.page, row);
}

void overlaySlot(const PaneSlot& slot, Screen& s, const MenuMarks& marks) {
  const VisiblePane v = visiblePart(slot, s.geometry);
  const PaneStyle& style = paneStyle(slot.page->style);
  for (int r = 0; r < v.rows; ++r) {
    const int row = slot.top + r;
    const std::string text = rowOf(slot, r, marks);
    uint8_t rowAttribute = style.body;
    // Items count from 1, so a highlight of 0 matches no row.
    if (isMenu(slot) && slot.highlightedItem == r + 1 && !isSeparator(slot.menu, r + 1))
      rowAttribute = kMenuHighlight;
    Cell* cells = s.cells.row(row);
    for (int c = 0; c < v.columns; ++c) {
      const int column = slot.left + c;
      uint8_t attribute = rowAttribute;
      // Menu rows keep one plain attribute across their width; in other panes each cell is tested
      // against the links, and the ANSI bit is added to both colors.
      if (!isMenu(slot))
        attribute = (linkAt(slot, row, column) ? style.frame : style.body) | kAttributeAnsi;
      const uint8_t character = size_t(c) < text.size() ? uint8_t(text[size_t(c)]) : uint8_t(' ');
      cells[column] = {character, attribute};
    }
  }
}

// One pixel, rows counted from the window's top, when its color is not transparent.
void plot(const PixelSurface& frame, int x, int y, uint32_t color) {
  if (color == 0 || x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
  // The surface's rows run from the bottom up: in a frame 400 pixels high, y = 0 lands in row 399.
  frame.row(frame.height - 1 - y)[x] = color;
}
void horizontal(const PixelSurface& f, int x0, int x1, int y, uint32_t color) {
  for (int x = x0; x <= x1; ++x) plot(f, x, y, color);
}
void vertical(const PixelSurface& f, int x, int y0, int y1, uint32_t color) {
  for (int y = y0; y <= y1; ++y) plot(f, x, y, color);
}

// The links' own part of their commands: each closes its pane, and the "Annoy" switch lives here.
PaneCommand runLinkPart(Panes& panes, PaneCommand command, RedrawFlags& redraw) {
  switch (command) {
    // Handled completely here, so None is returned and the caller has nothing left to run. The
    // other link commands close their pane and are still passed back; menu commands go through
    // unchanged.
    case PaneCommand::SilenceAccentsPage:
      panes.accentsPageSilenced = true;
      ClosePane(panes, SlotKind::Help, redraw);
      return PaneCommand::None;
    case PaneCommand::DeactivateBeginners:
      ClosePane(panes, SlotKind::Help, redraw);
      break;
    case PaneCommand::OutputCurrentSelected:
    case PaneCommand::OutputDumpFile:
    case PaneCommand::OutputEnter:
      ClosePane(panes, SlotKind::Warning, redraw);
      break;
    default: break;
  }
  return command;
}

}  // namespace

PaneRectangle paneRectangle(int8_t row, int8_t column, int width, int height, int columns,
                            int rows) {
  // Converts to 0-based with inclusive right and bottom edges: at 80 columns, column -30 and width
  // 20 give left 49 and right 68.
  const int left = leftColumnOf(column, columns) - 1, top = topRowOf(row, rows) - 1;
  return {left, left + width - 1, top, top + height - 1};
}

uint8_t Panes::openSet() const {
  // One bit per slot, so a menu over a warning gives 0x01 | 0x04 = 0x05.
  return uint8_t((slot(SlotKind::Menu).open ? 0x01 : 0) | (slot(SlotKind::Help).open ? 0x02 : 0) |
                 (slot(SlotKind::Warning).open ? 0x04 : 0));
}

SlotKind slotOf(const PageRecord& page) {
  if (page.kind == 'm') return SlotKind::Menu;
  return page.kind == 'h' ? SlotKind::Help : SlotKind::Warning;
}

void OpenPage(Panes& panes, PageId page, const ScreenGeometry& g, RedrawFlags& redraw) {
  const PageRecord& record = pageRecord(page);
  place(panes.slot(slotOf(record)), record, g);
  redraw |= kRedrawEverything;
}

void OpenErrorPane(Panes& panes, std::string_view title, std::string_view message, const ScreenGeometry& g,
                   RedrawFlags& redraw) {
  PageRecord& page = panes.errorPage;
  // The title is kept as a view, so its characters must stay alive while the pane is shown; the
  // message is copied.
  page.title = title;
  page.lines = {" " + std::string(message.substr(0, kErrorMessageCells))};
  // Fits the longer of the two rows plus one blank cell: a 20-character message makes a row of 21
  // and, under a shorter title bar, a width of 22.
  page.width = int(std::max(titleBar(page).size(), page.lines[0].size()) + 1);
  place(panes.slot(SlotKind::Warning), page, g);
  redraw |= kRedrawEverything;
}

void OpenMenu(Panes& panes, int menu, const ScreenGeometry& g, RedrawFlags& redraw) {
  if (menu < 0 || menu >= kMenuCount) return;
  PaneSlot& slot = panes.slot(SlotKind::Menu);
  place(slot, menuPage(menu), g);
  // Must follow place(), which clears the slot.
  slot.menu = menu;
  redraw |= kRedrawEverything;
}

void ClosePane(Panes& panes, SlotKind kind, RedrawFlags& redraw) {
  panes.slot(kind) = PaneSlot{};
  redraw |= kRedrawEverything;
}

bool CloseTopPane(Panes& panes, RedrawFlags& redraw) {
  redraw |= kRedrawEverything;
  // The reverse of the drawing order, so the pane lying on top goes first.
  for (SlotKind kind : {SlotKind::Menu, SlotKind::Help, SlotKind::Warning})
    if (panes.slot(kind).open) {
      ClosePane(panes, kind, redraw);
      return true;
    }
  return false;
}

VisiblePane visiblePart(const PaneSlot& slot, const ScreenGeometry& g) {
  VisiblePane v;
  if (!slot.open) return v;
  const int width = slot.right - slot.left + 1, height = slot.bottom - slot.top + 1;
  v.left = slot.left;
  v.top = slot.top;
  v.rows = std::max(0, std::min(height, g.rows - kBottomControlRows - slot.top));
  // The last grid column is never covered: at 80 columns, a pane with left 49 and width 40 shows
  // 80 - 1 - 49 = 30 columns and counts as cut at the right.
  v.columns = std::max(0, std::min(width, g.columns - 1 - slot.left));
  // Both counts become zero together, so testing one is enough to know that nothing shows.
  if (v.rows == 0 || v.columns == 0) v.rows = v.columns = 0;
  v.cutBottom = v.rows < height;
  v.cutRight = v.columns < width;
  return v;
}

void OverlayPanes(const Panes& panes, Screen& s, const MenuMarks& marks) {
  for (SlotKind kind : kDrawOrder)
    if (panes.slot(kind).open) overlaySlot(panes.slot(kind), s, marks);
  if (panes.anyOpen()) s.redrawFlags |= kRedrawEverything;
}

void DrawPaneFrame(const Panes& panes, Screen& s) {
  const PaneSlot* top = nullptr;
  // The last open slot in drawing order wins, so panes underneath get no frame.
  for (SlotKind kind : kDrawOrder)
    if (panes.slot(kind).open) top = &panes.slot(kind);
  if (!top || !s.frameBuffer.allocated()) return;
  const ScreenGeometry& g = s.geometry;
  const VisiblePane v = visiblePart(*top, g);
  if (v.rows == 0) return;
  const PaneStyle& style = paneStyle(top->page->style);
  const ColorScheme& scheme = s.colors.active();
  const CellColors frame = colorsOf(style.frame, scheme), body = colorsOf(style.body, scheme);
  const PixelSurface f = s.frameBuffer.surface(g);
  // The cells' pixels span x0..x1-1 and y0..y1-1; the frame lies just outside them.
  const int x0 = kLeftMargin + v.left * g.cellWidth, x1 = x0 + v.columns * g.cellWidth;
  const int y0 = kTopMargin + v.top * g.cellHeight, y1 = y0 + v.rows * g.cellHeight;
  vertical(f, x0 - 1, y0 - 1, y1 - 1, frame.foreground);
  horizontal(f, x0 - 1, x1, y0 - 1, frame.foreground);
  // A cut pane gets no line on the cut side, as its real edge lies beyond the visible part.
  if (!v.cutBottom) horizontal(f, x0 - 1, x1, y1, frame.background);
  if (!v.cutRight) vertical(f, x1, y0 - 1, y1, frame.background);
  // Drawn last because these two corners, where the light and dark lines meet, overwrite pixels
  // the lines may have set.
  plot(f, x1, y0 - 1, body.background);
  plot(f, x0 - 1, y1, body.background);
}

PaneHit paneAt(const Panes& panes, const ScreenGeometry& g, int row, int column) {
  PaneHit hit;
  for (SlotKind kind : kDrawOrder) {
    const PaneSlot& slot = panes.slot(kind);
    const VisiblePane v = visiblePart(slot, g);
    if (row < v.top || row >= v.top + v.rows || column < v.left || column >= v.left + v.columns)
      continue;
    // Replaces the whole hit, so a link in a lower pane cannot show through an upper one. The loop
    // goes from the bottom up, and the topmost pane containing the cell remains.
    hit = PaneHit{true, kind, {}, 0};
    if (isMenu(slot)) {
      const int item = row - v.top + 1;
      // On a separator the hit still counts as inside the pane, but the item stays 0 and the
      // target empty.
      if (!isSeparator(slot.menu, item)) {
        hit.menuItem = item;
        hit.target = menuItem(slot.menu, item);
      }
    } else if (const LinkRect* link = linkAt(slot, row, column)) {
      hit.target = link->target;
    }
  }
  return hit;
}

bool highlightMenuItem(Panes& panes, int item, RedrawFlags& redraw) {
  PaneSlot& slot = panes.slot(SlotKind::Menu);
  // Returning early for an unchanged item avoids a full redraw for each move within the same row.
  if (!slot.open || slot.highlightedItem == item) return false;
  slot.highlightedItem = item;
  redraw |= kRedrawEverything;
  return true;
}

PaneCommand followTarget(Panes& panes, const PaneTarget& target, const ScreenGeometry& g,
                         RedrawFlags& redraw) {
  switch (target.kind) {
    case PaneTarget::Kind::Page:
      OpenPage(panes, target.page, g, redraw);
      return PaneCommand::None;
    case PaneTarget::Kind::Command:
      // The menu closes before the command is passed back, whereas a page target leaves the menu
      // slot alone.
      if (panes.slot(SlotKind::Menu).open) ClosePane(panes, SlotKind::Menu, redraw);
      return runLinkPart(panes, target.command, redraw);
    case PaneTarget::Kind::None: break;
  }
  return PaneCommand::None;
}

}  // namespace ovra::viewer::screen
