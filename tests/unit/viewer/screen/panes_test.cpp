/*
 * Checks panes from placement to pixels: where a page or menu lands, which cells it writes, how
 * panes cover one another, and what a click on them does. A pane is opened into its slot with the
 * geometry of that moment; OverlayPanes then writes it into the cells and DrawPaneFrame draws its
 * outline, both using the current geometry. The two can differ, so several tests shrink the window
 * in between. Closing and following links work on Panes and the redraw flags alone, without a
 * Screen.
 */
#include "viewer/screen/panes.h"

#include <gtest/gtest.h>

#include <string>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::laidOutScreen;

// Marks a cell only together with attribute 0, since page text contains question marks of its own.
constexpr uint8_t kUnwritten = '?';
// The smallest, the first-start and the largest font.
const char* const kFonts[] = {"0406", "0512", "1220"};

TEST(PanePlacement, RowsAndColumnsFollowTheirSignAndStayOffTheTopLines) {
  struct Case {
    int8_t row, column;
    int width, height, columns, rows;
    PaneRectangle expected;
  };
  // Positions count from 1 and results from 0, with both edges included. Row -10 in 40 rows gives
  // 40 - 1 - 10 = 29, so top is 28 and, with height 10, bottom is 37. Column -20 in 75 columns
  // gives 55, so left is 54 and right 73. The rectangle is not clipped: with 12 rows the bottom is
  // 12, already below the last row, 11.
  const Case cases[] = {
      {-10, 3, 20, 10, 75, 40, {2, 21, 28, 37}},    // bottom edge on the last work-area row
      {-10, 3, 20, 10, 75, 12, {2, 21, 3, 12}},     // 12 - 1 - 10 = 1 -> row 4
      {-4, 3, 20, 4, 75, 8, {2, 21, 3, 6}},         // a result of exactly 3 -> row 4
      {4, -20, 20, 5, 75, 40, {54, 73, 3, 7}},      // ends on the second-to-last column
      {4, -60, 60, 5, 50, 40, {1, 60, 3, 7}},       // wider than the screen: column 2
      {4, 1, 10, 5, 75, 40, {1, 10, 3, 7}},         // never left of the second column
      {6, 10, 40, 3, 200, 124, {9, 48, 5, 7}},      // positive bytes unchanged
  };
  for (const Case& c : cases) {
    const PaneRectangle r = paneRectangle(c.row, c.column, c.width, c.height, c.columns, c.rows);
    EXPECT_EQ(r.left, c.expected.left) << int(c.row) << "," << int(c.column);
    EXPECT_EQ(r.right, c.expected.right) << int(c.row) << "," << int(c.column);
    EXPECT_EQ(r.top, c.expected.top) << int(c.row) << "," << int(c.column);
    EXPECT_EQ(r.bottom, c.expected.bottom) << int(c.row) << "," << int(c.column);
  }
}

// A new window size without the layout's clearing and flooding.
void resize(Screen& s, int columns, int rows) {
  s.geometry.columns = columns;
  s.geometry.rows = rows;
  layOutGeometry(s.geometry);
  // The cells lie in one flat buffer, so the stride has to follow the column count or row(r) would
  // start at the wrong cell.
  s.cells.stride = s.geometry.columns;
}

// Opens every page with the fonts at the window's smallest and largest sizes, and with the window
// shrunk after the pages opened: the panes write only work-area cells left of the last column.
TEST(PaneOverlay, NoPageIsEverDrawnOutsideTheWorkArea) {
  for (const char* font : kFonts)
    for (const auto& [openCols, openRows, drawCols, drawRows] :
         {std::array<int, 4>{50, 12, 50, 12}, {200, 124, 200, 124}, {200, 124, 50, 12}}) {
      auto s = laidOutScreen(font, openCols, openRows);
      ASSERT_TRUE(s);
      // Numbers from kPageCount on stand for the menus, so one loop covers pages and menus. Panes
      // is new in each round, which keeps one pane open at a time.
      for (int i = 0; i < kPageCount + kMenuCount; ++i) {
        Panes panes;
        RedrawFlags redraw = 0;
        if (i < kPageCount)
          OpenPage(panes, PageId(i), s->geometry, redraw);
        else
          OpenMenu(panes, i - kPageCount, s->geometry, redraw);
        resize(*s, drawCols, drawRows);
        // Filled after the resize and just before drawing, so each cell that differs afterwards
        // was written by the panes.
        s->cells.cells.fill({kUnwritten, 0});
        OverlayPanes(panes, *s, {});
        DrawPaneFrame(panes, *s);
        const int cols = s->geometry.columns, rows = s->geometry.rows;
        int written = 0;
        // Walks the whole buffer rather than the window's rows, so that a write below the last row
        // is noticed too.
        for (int r = 0; r < kMaxRows * kMaxColumns / cols; ++r)
          for (int c = 0; c < cols; ++c) {
            if (s->cells.row(r)[c].character == kUnwritten && s->cells.row(r)[c].attribute == 0)
              continue;
            ++written;
            ASSERT_TRUE(r >= kTopControlRows && r < rows - kBottomControlRows && c < cols - 1)
                << font << " page " << i << " at " << r << "," << c;
          }
        // In the shrunk window a pane may be out of sight altogether: one placed 20 columns from
        // the right of 200 starts far beyond column 50. Only an unchanged window has to show
        // something.
        if (openCols == drawCols) {
          EXPECT_GT(written, 0) << font << " page " << i;
        }
        // The next page must again be placed in the large window, because opening uses the
        // geometry of the moment.
        resize(*s, openCols, openRows);
      }
    }
}

TEST(PaneOverlay, EveryPageIsWholeInTheFirstStartWindow) {
  auto s = laidOutScreen("0512", kFirstStartColumns, kFirstStartRows);
  for (int i = 0; i < kPageCount; ++i) {
    Panes panes;
    RedrawFlags redraw = 0;
    OpenPage(panes, PageId(i), s->geometry, redraw);
    // The slot keeps the full rectangle; visiblePart compares it with the window and reports what
    // is cut off.
    const VisiblePane v = visiblePart(panes.slot(slotOf(pageRecord(PageId(i)))), s->geometry);
    EXPECT_FALSE(v.cutBottom || v.cutRight) << pageRecord(PageId(i)).title;
  }
}

// The pages of the control-line fields point at their field with an arrow glyph.
TEST(PaneOverlay, FieldPagesPointAtTheirField) {
  struct Field {
    PageId page;
    bool topLines;
    int first, last;  // columns; negative ones count from the right (-3 is cols - 3)
  };
  const Field fields[] = {
      {PageId::AboutOvra, true, 1, 4},         {PageId::SyncStatus, true, 6, 6},
      {PageId::FocusRedirection, true, 8, 9},  {PageId::DisplayMode, true, 12, 15},
      {PageId::FileNature, true, 17, 17},      {PageId::ViewType, true, 18, 18},
      {PageId::Dimensions, true, 20, 28},      {PageId::DragMinimizeClose, true, -6, -2},
      {PageId::AuxiliaryCounter, true, -19, -14}, {PageId::NewVersion, true, -10, -8},
      {PageId::SelectedFile, true, 1, 24},     {PageId::FileFormat, true, -9, -2},
      {PageId::Menus, true, 2, 5},             {PageId::MouseCoordinates, true, -18, -12},
      {PageId::KeyboardLocks, true, -10, -8},  {PageId::KeyboardStatus, true, -7, -5},
      {PageId::LastKey, true, -3, -2},         {PageId::ZoomCharset, false, 1, 4},
      {PageId::GraphicFormat, false, 6, 8},    {PageId::OutputFilename, false, 10, 29},
      {PageId::Crc, false, -14, -3},           {PageId::SearchHits, false, -11, -4},
      {PageId::WritingOvra, false, -3, -3},    {PageId::WindowResize, false, -2, -1},
  };
  // Fields counted from the right move with the width, and their pages have to follow: -3 is
  // column 47, 72 and 197 in turn.
  for (int cols : {50, 75, 200}) {
    auto s = laidOutScreen("0512", cols, 60);
    for (const Field& f : fields) {
      Panes panes;
      RedrawFlags redraw = 0;
      OpenPage(panes, f.page, s->geometry, redraw);
      // Blanked so that no arrow left by the previous page can be found.
      s->cells.cells.fill({' ', 0});
      OverlayPanes(panes, *s, {});
      const PaneSlot& slot = panes.slot(slotOf(pageRecord(f.page)));
      // For the top lines the arrow sits in the first row under the title bar and points up; for
      // the bottom lines it sits in the pane's last row and points down.
      const int row = f.topLines ? slot.top + 1 : slot.bottom;
      const uint8_t arrow = f.topLines ? 0x18 : 0x19;
      // Stays -1 when no arrow is drawn, which lies below every range and so fails the check.
      int arrowColumn = -1;
      for (int c = slot.left; c <= slot.right; ++c)
        if (s->cells.row(row)[c].character == arrow) arrowColumn = c;
      const int first = f.first < 0 ? cols + f.first : f.first;
      const int last = f.last < 0 ? cols + f.last : f.last;
      EXPECT_TRUE(arrowColumn >= first && arrowColumn <= last)
          << pageRecord(f.page).title << " at " << cols << " columns: arrow " << arrowColumn;
      if (!f.topLines) {
        // The two bottom control lines are rows - 2 and rows - 1, so the pane has to end directly
        // above them for the arrow to reach its field.
        EXPECT_EQ(slot.bottom, s->geometry.rows - 3) << pageRecord(f.page).title;
      }
    }
  }
}

TEST(PaneOverlay, WarningLiesUnderHelpAndHelpUnderTheMenuInTheirColors) {
  auto s = laidOutScreen("0512", 75, 40);
  Panes panes;
  RedrawFlags redraw = 0;
  OpenPage(panes, PageId::OutputFileChoice, s->geometry, redraw);  // row 6, columns 10..49
  OpenPage(panes, PageId::General, s->geometry, redraw);           // row 4, columns 3..48
  OpenMenu(panes, kFileMenu, s->geometry, redraw);            // row 4, column 2
  // One bit for each kind of pane: 1 for the menu, 2 for help and 4 for the warning.
  EXPECT_EQ(panes.openSet(), 0x07);
  // Cleared first, so that the flags read afterwards were set by OverlayPanes and not by the
  // setup.
  s->redrawFlags = 0;
  OverlayPanes(panes, *s, {});
  EXPECT_EQ(s->redrawFlags, kRedrawEverything);
  EXPECT_EQ(s->cells.at(3, 1).attribute, 0x29);  // menu body: OEM glyphs
  EXPECT_EQ(s->cells.at(3, 30).attribute, 0x2C | 0x80);  // help body beside the menu
  EXPECT_EQ(s->cells.at(10, 40).attribute, 0x2C | 0x80);  // help over the warning
  const PaneSlot& warn = panes.slot(SlotKind::Warning);
  // Counted from 0, help ends at column 47 and the warning at 48, so one column of the warning
  // stays visible.
  EXPECT_EQ(s->cells.at(warn.top + 1, warn.right).attribute, 0x29 | 0x80);  // right of the help
  // The General page's links are drawn in the frame attribute.
  const LinkRect& link = panes.slot(SlotKind::Help).links[0];
  EXPECT_EQ(s->cells.at(link.row, link.firstColumn).attribute, 0x2E | 0x80);
  // The first link of the page is Mouse/Focus.
  EXPECT_EQ(s->cells.at(link.row, link.firstColumn).character, 'M');
}

TEST(Panes, EnterClosesTheMenuThenHelpThenTheWarning) {
  const ScreenGeometry g;
  Panes panes;
  RedrawFlags redraw = 0;
  OpenPage(panes, PageId::CommandNotImplemented, g, redraw);
  OpenPage(panes, PageId::Colors, g, redraw);
  // Help has a single slot, so closing Fonts later does not bring Colors back.
  OpenPage(panes, PageId::Fonts, g, redraw);  // replaces Colors
  OpenMenu(panes, kHelpMenu, g, redraw);
  EXPECT_EQ(panes.slot(SlotKind::Help).page, &pageRecord(PageId::Fonts));
  EXPECT_EQ(panes.openMenu(), kHelpMenu);
  // What is left open after each step: menu gone, then help, then the warning.
  const uint8_t expected[] = {0x06, 0x04, 0x00};
  for (uint8_t left : expected) {
    redraw = 0;
    EXPECT_TRUE(CloseTopPane(panes, redraw));
    EXPECT_EQ(panes.openSet(), left);
    EXPECT_EQ(redraw, kRedrawEverything);
  }
  // With nothing open the call reports false, so the caller can tell that no pane took the key.
  EXPECT_FALSE(CloseTopPane(panes, redraw));
}

TEST(Panes, LinksOpenTheirPageOrHandTheirCommandBack) {
  const ScreenGeometry g;
  Panes panes;
  RedrawFlags redraw = 0;
  OpenPage(panes, PageId::Faq1, g, redraw);
  // A copy, because following the link puts another page into the same slot. lastColumn still
  // belongs to the link, as the hit on it shows.
  const LinkRect next = panes.slot(SlotKind::Help).links[0];
  PaneHit hit = paneAt(panes, g, next.row, next.lastColumn);
  ASSERT_TRUE(hit.inPane);
  EXPECT_EQ(hit.slot, SlotKind::Help);
  ASSERT_TRUE(hit.target == PaneTarget::toPage(PageId::Faq2));
  // A page target is dealt with inside followTarget, so None comes back and the caller has nothing
  // left to do.
  EXPECT_EQ(followTarget(panes, hit.target, g, redraw), PaneCommand::None);
  EXPECT_EQ(panes.slot(SlotKind::Help).page, &pageRecord(PageId::Faq2));
  // Beside a link: in the pane, no target.
  const LinkRect third = panes.slot(SlotKind::Help).links[0];
  hit = paneAt(panes, g, third.row, third.firstColumn - 1);
  EXPECT_TRUE(hit.inPane && hit.target.kind == PaneTarget::Kind::None);
  // Row 2 is one of the top lines, which panes never cover.
  EXPECT_FALSE(paneAt(panes, g, 2, 5).inPane);

  // "deactivate" closes its pane and leaves the settings to the caller.
  OpenPage(panes, PageId::Beginners, g, redraw);
  const LinkRect deactivate = panes.slot(SlotKind::Help).links[0];
  hit = paneAt(panes, g, deactivate.row, deactivate.firstColumn);
  EXPECT_EQ(followTarget(panes, hit.target, g, redraw), PaneCommand::DeactivateBeginners);
  EXPECT_FALSE(panes.slot(SlotKind::Help).open);

  // "Annoy" is the panes' own switch.
  OpenPage(panes, PageId::FloatingAccents, g, redraw);
  const LinkRect annoy = panes.slot(SlotKind::Help).links[0];
  hit = paneAt(panes, g, annoy.row, annoy.firstColumn);
  EXPECT_EQ(followTarget(panes, hit.target, g, redraw), PaneCommand::None);
  EXPECT_TRUE(panes.accentsPageSilenced);
  EXPECT_FALSE(panes.slot(SlotKind::Help).open);

  // An output-file choice closes the warning and any open menu.
  OpenPage(panes, PageId::OutputFileChoice, g, redraw);
  OpenMenu(panes, kToolMenu, g, redraw);
  const LinkRect enter = panes.slot(SlotKind::Warning).links[2];
  hit = paneAt(panes, g, enter.row, enter.firstColumn);
  // Also makes sure that the open menu does not cover the word; otherwise the hit would belong to
  // the menu.
  ASSERT_EQ(hit.slot, SlotKind::Warning);
  EXPECT_EQ(followTarget(panes, hit.target, g, redraw), PaneCommand::OutputEnter);
  EXPECT_EQ(panes.openSet(), 0);
}

TEST(Panes, AMenuItemIsFoundUnderThePointerButNotOnASeparator) {
  const ScreenGeometry g;
  Panes panes;
  RedrawFlags redraw = 0;
  OpenMenu(panes, kFileMenu, g, redraw);
  // Items count from 1 and separators take a number as well: five rows below the first is item 6,
  // even though a separator lies in between.
  PaneHit hit = paneAt(panes, g, kMenuFirstRow + 5, 5);  // "Exit (Save)"
  EXPECT_EQ(hit.slot, SlotKind::Menu);
  EXPECT_EQ(hit.menuItem, 6);
  EXPECT_TRUE(hit.target == PaneTarget::toCommand(PaneCommand::Exit));
  hit = paneAt(panes, g, kMenuFirstRow + 4, 5);  // the separator
  EXPECT_TRUE(hit.inPane);
  EXPECT_EQ(hit.menuItem, 0);
  EXPECT_EQ(hit.target.kind, PaneTarget::Kind::None);
  // The command is handed back for the caller to carry out, but the menu is already closed by
  // then.
  EXPECT_EQ(followTarget(panes, PaneTarget::toCommand(PaneCommand::Exit), g, redraw),
            PaneCommand::Exit);
  EXPECT_EQ(panes.openMenu(), -1);
}

TEST(Panes, TheHighlightedItemIsDrawnButNeverASeparator) {
  auto s = laidOutScreen("0512", 75, 40);
  Panes panes;
  RedrawFlags redraw = 0;
  OpenMenu(panes, kViewMenu, s->geometry, redraw);
  EXPECT_TRUE(highlightMenuItem(panes, 2, redraw));
  // The result tells whether the highlight changed, so choosing item 2 a second time gives false.
  EXPECT_FALSE(highlightMenuItem(panes, 2, redraw));
  OverlayPanes(panes, *s, {});
  // Item 2 lies one row below the first and takes the highlight attribute, while the first item
  // keeps that of the body.
  EXPECT_EQ(s->cells.at(kMenuFirstRow + 1, 10).attribute, 0x28);
  EXPECT_EQ(s->cells.at(kMenuFirstRow, 10).attribute, 0x29);
  // Item 7 is six rows down. Its row must keep the normal attribute and its line character.
  highlightMenuItem(panes, 7, redraw);  // a separator
  OverlayPanes(panes, *s, {});
  EXPECT_EQ(s->cells.at(kMenuFirstRow + 6, 10).attribute, 0x29);
  EXPECT_EQ(s->cells.at(kMenuFirstRow + 6, 10).character, 0xC4);
}

// Colors of pixel (x, y), y counted from the window's top.
uint32_t at(const Screen& s, int x, int y) { return testing::pixelAt(s, x, y); }

TEST(PaneFrame, ALineJustOutsideThePaneLosesItsRightSideWhenCut) {
  for (int cols : {75, 60}) {
    auto s = laidOutScreen("0512", 75, 40);
    Panes panes;
    RedrawFlags redraw = 0;
    OpenPage(panes, PageId::AutoRefreshTooBig, s->geometry, redraw);  // 20 wide, 2 from the right
    // The pane was placed for 75 columns and is not opened again, so at 60 columns its right part
    // falls outside.
    s->geometry.columns = cols;
    LayoutScreen(*s, 0);
    // The background comes first and the frame is drawn over it.
    rebuildBackground(*s);
    DrawPaneFrame(panes, *s);
    const PaneSlot& slot = panes.slot(SlotKind::Warning);
    const ColorScheme& scheme = s->colors.active();
    // The low five bits of an attribute select the palette entry: 0x25 gives entry 5 and 0x2A
    // gives entry 10.
    const PaletteEntry frame = scheme[0x25 & 0x1F], body = scheme[0x2A & 0x1F];
    // Cells of this font are 5 by 12 pixels and start at pixel 9, 8. The frame runs just outside
    // them, so the left line is at x0 - 1 and the bottom line at y1, the first pixel row below the
    // pane.
    const int x0 = 9 + slot.left * 5, y0 = 8 + slot.top * 12;
    const int y1 = 8 + (slot.bottom + 1) * 12;
    EXPECT_EQ(at(*s, x0 - 1, y0 + 3), frame.foreground);  // left
    EXPECT_EQ(at(*s, x0 + 3, y0 - 1), frame.foreground);  // top
    EXPECT_EQ(at(*s, x0 + 3, y1), frame.background);      // bottom
    EXPECT_EQ(at(*s, x0 - 1, y1), body.background);       // bottom-left corner
    const bool cut = cols == 60;
    // A cut pane ends before the window's last column: with 60 columns x1 is 9 + 59 * 5 = 304, the
    // first pixel to the right of what can be drawn.
    const int x1 = 9 + (cut ? cols - 1 : slot.right + 1) * 5;
    if (cut) {
      EXPECT_NE(at(*s, x1, y0 + 3), frame.background) << "no right edge on a cut pane";
    } else {
      EXPECT_EQ(at(*s, x1, y0 + 3), frame.background);
    }
  }
}

}  // namespace
}  // namespace ovra::viewer::screen
