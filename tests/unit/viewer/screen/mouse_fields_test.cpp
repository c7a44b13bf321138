/*
 * Checks how a pointer position becomes a screen field, a cursor, a help page and a drag state. A
 * geometry is built from a font and a window size in cells, a pixel is picked in it, and
 * RecognizeField fills the MouseFields that the expectations read. The helpers start from a fresh
 * result; the tests on panes and on a held button pass in an existing one, because there the
 * earlier cursor or field matters. Cells are zero-based, and atCell takes the row first while
 * recognise takes x first.
 */
#include "viewer/screen/mouse_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "viewer/screen/fonts.h"
#include "viewer/screen/pages.h"

namespace ovra::viewer::screen {
namespace {

// The cell size and the counts must be set before layOutGeometry, which works out the rest the
// tests read, such as the window's width and height. The font is an index into kFontTable and is
// not range-checked here.
ScreenGeometry geometry(int font, int columns, int rows) {
  ScreenGeometry g;
  g.cellWidth = kFontTable[size_t(font)].width;
  g.cellHeight = kFontTable[size_t(font)].height;
  g.columns = columns;
  g.rows = rows;
  layOutGeometry(g);
  return g;
}

// Aims at the middle of the cell, so that rounding or a neighbouring edge cannot move the pixel
// into another cell. The column is not limited, so the caller must keep it below g.columns.
int centreX(const ScreenGeometry& g, int column) { return kLeftMargin + column * g.cellWidth + g.cellWidth / 2; }
int centreY(const ScreenGeometry& g, int row) { return kTopMargin + row * g.cellHeight + g.cellHeight / 2; }

// The title of the page a right click would open, empty for none.
std::string pageOf(const MouseFields& f) { return f.helpPage ? std::string(pageRecord(*f.helpPage).title) : ""; }

// The input is a copy: x and y are overwritten, while settings such as slid or openMenu pass
// through as given. The result starts out new, so nothing carries over from an earlier position.
MouseFields recognise(const ScreenGeometry& g, int x, int y, PointerInput in = {}) {
  MouseFields f;
  in.x = x;
  in.y = y;
  RecognizeField(f, g, in);
  return f;
}

MouseFields atCell(const ScreenGeometry& g, int row, int column, PointerInput in = {}) {
  return recognise(g, centreX(g, column), centreY(g, row), in);
}

// The control-line fields as the user finds them: rows and columns counted from the top or the
// left (>= 0) or from the bottom or the right (< 0: -1 is the last), the page a right click opens
// and the cursor that shows.
struct FieldCase {
  int row;
  int first, last;
  const char* page;
  CursorId cursor;
  // Stands last with a default, so that only the rows for the window frame have to name a field.
  MouseField field = MouseField::ControlField;
};

// Shared by the frame field and the system buttons: they open the same help page and differ in
// cursor and field.
constexpr const char* kDrag = "Drag, Minimize & Close:";
// Both ends of a range are included, so 8 to 9 means two cells. Gaps count too: column 5 of row 0
// belongs to no entry, and the test below expects no page there.
const FieldCase kFields[] = {
    {0, 1, 4, "About Ovra:", CursorId::ArrowQuestion},
    {0, 6, 6, "Sync Status:", CursorId::HandCommand},
    {0, 8, 9, "Focus Redirection:", CursorId::HandCommand},
    {0, 12, 15, "Display Mode:", CursorId::HandCommand},
    {0, 17, 17, "File Nature:", CursorId::ArrowQuestion},
    {0, 18, 18, "View type:", CursorId::HandCommand},
    {0, 20, 28, "Dimensions:", CursorId::ArrowQuestion},
    {0, -30, -21, kDrag, CursorId::FourArrows, MouseField::Frame},
    {1, -30, -21, kDrag, CursorId::FourArrows, MouseField::Frame},
    {0, -19, -14, "Auxiliary Counter:", CursorId::ArrowQuestion},
    {0, -10, -8, "New Version:", CursorId::ArrowQuestion},
    {0, -6, -5, kDrag, CursorId::HandCommand},
    {0, -4, -4, kDrag, CursorId::HandCommand},
    {0, -3, -2, kDrag, CursorId::HandCommand},
    {1, 1, 24, "Selected File:", CursorId::ArrowQuestion},
    {1, -9, -2, "File Format information:", CursorId::HandCommand},
    {2, 2, 5, "The Program Menus:", CursorId::PointingHand},
    {2, 8, 11, "The Program Menus:", CursorId::PointingHand},
    {2, 14, 17, "The Program Menus:", CursorId::PointingHand},
    {2, 20, 23, "The Program Menus:", CursorId::PointingHand},
    {2, -18, -12, "Mouse coordinates:", CursorId::ArrowQuestion},
    {2, -10, -8, "Keyboard Locks:", CursorId::ArrowQuestion},
    {2, -7, -5, "Keyboard Status:", CursorId::ArrowQuestion},
    {2, -3, -2, "Last key pressed:", CursorId::ArrowQuestion},
    {-2, 1, 4, "Zoom/CharSet:", CursorId::HandCommand},
    {-2, 6, 8, "Graphic format:", CursorId::ArrowQuestion},
    {-2, 10, 29, "Output Filename:", CursorId::HandCommand},
    {-2, -14, -3, "Cyclic Redundancy Check:", CursorId::HandCommand},
    {-1, -11, -4, "Search Hits:", CursorId::ArrowQuestion},
    {-1, -3, -3, "Writing Ovra:", CursorId::Arrow},
    {-1, -2, -1, "Window Resize:", CursorId::NorthWestSouthEast},
};

struct Size {
  int columns, rows;
};
// At 50 columns the ranges counted from the left and from the right overlap; at 200 they lie far
// apart.
constexpr Size kSizes[] = {{50, 12}, {75, 40}, {139, 60}, {200, 124}};

// Every field at every cell, for every font and window size. Where a narrow window makes a field
// counted from the left meet one counted from the right, the cell belongs to the half it lies in.
TEST(RecognizeField, EveryFieldOfTheControlLinesForEveryFontAndSize) {
  for (int font = 0; font < kFontCount; ++font) {
    for (const Size& size : kSizes) {
      const ScreenGeometry g = geometry(font, size.columns, size.rows);
      for (const FieldCase& c : kFields) {
        const int row = c.row < 0 ? g.rows + c.row : c.row;
        for (int k = c.first; k <= c.last; ++k) {
          const int column = k < 0 ? g.columns + k : k;
          // A cell is checked only from the side whose half it lies in. With 50 columns the middle
          // is 25: k = 26 gives column 26 and is skipped, k = -30 gives column 20 and is skipped,
          // while k = -24 gives column 26 and is checked. Column 25 itself counts as left.
          if ((k < 0) != (column > g.columns / 2)) continue;  // the other half's field
          const MouseFields f = atCell(g, row, column);
          const std::string where = std::string(kFontTable[size_t(font)].name) + " " +
                                    std::to_string(g.columns) + "x" + std::to_string(g.rows) +
                                    " row " + std::to_string(row) + " column " + std::to_string(column);
          EXPECT_EQ(pageOf(f), c.page) << where;
          EXPECT_EQ(f.cursor, c.cursor) << where;
          EXPECT_EQ(f.field, c.field) << where;
        }
      }
      // The scroll bar beside every work-area row, and no field between the fields.
      for (int row = kTopControlRows; row < g.rows - kBottomControlRows; ++row) {
        // Taken from the window's right edge in pixels, so the check does not depend on the cell
        // width of the font.
        const MouseFields f = recognise(g, g.width - 5, centreY(g, row));
        EXPECT_EQ(f.field, MouseField::ScrollBar);
        EXPECT_EQ(pageOf(f), "Page Scroll:");
        EXPECT_EQ(f.cursor, CursorId::UpArrow);
        EXPECT_EQ(f.fieldCode, kScrollBarCode);
      }
      // Column 5 is the gap between the field ending at column 4 and the one at column 6.
      EXPECT_EQ(pageOf(atCell(g, 0, 5)), "");
      EXPECT_EQ(atCell(g, g.rows / 2, 3).field, MouseField::WorkArea);
    }
  }
}

// At 50 columns the range 20 to 28 from the left is met by -30 to -21 from the right, which is 20
// to 29. Column 25 must go to the left field and column 26 to the right one, which also moves the
// window.
TEST(RecognizeField, NarrowWindowGivesEachCellToTheHalfItLiesIn) {
  const ScreenGeometry g = geometry(0, 50, 12);
  EXPECT_EQ(pageOf(atCell(g, 0, 25)), "Dimensions:");
  EXPECT_EQ(atCell(g, 0, 26).cursor, CursorId::FourArrows);
  EXPECT_TRUE(atCell(g, 0, 26).dragMove);
}

TEST(RecognizeField, SystemButtonsAreNamedByTheirMapCharacters) {
  const ScreenGeometry g = geometry(1, 75, 40);
  // In a window of 75 columns the buttons counted from the right as -5, -4 and -3 are columns 70,
  // 71 and 72. They share one help page, so the field code is what tells them apart.
  EXPECT_EQ(FieldCharAt(atCell(g, 0, 70).fieldCode), kMinimizeChar);
  EXPECT_EQ(FieldCharAt(atCell(g, 0, 71).fieldCode), kAlternateWindowChar);
  EXPECT_EQ(FieldCharAt(atCell(g, 0, 72).fieldCode), kCloseChar);
  EXPECT_EQ(atCell(g, 39, 74).fieldCode, kResizeCornerCode);
  EXPECT_EQ(FieldCharAt(kResizeCornerCode), kResizeCornerChar);
  // Menus are numbered from 0, so column 9, inside the second title at columns 8 to 11, gives 1.
  EXPECT_EQ(atCell(g, 2, 9).pointedMenu, 1);
  EXPECT_EQ(atCell(g, 0, 6).action, FieldAction::ToggleFreeze);
}

TEST(RecognizeField, FrameEdgesMarginsAndSliding) {
  const ScreenGeometry g = geometry(1, 75, 40);
  struct Case {
    int x, y;
    bool slid;
    CursorId cursor;
    bool dragMove;
  };
  // Cursor and dragMove are checked separately because they can disagree: at an edge of a window
  // that is slid aside the cursor refuses while dragMove stays set, and in the corner both say no.
  // Column 40 lies left of the frame field, which is columns 45 to 54 here, yet in row 1 and in
  // the top margin it still moves the window.
  const Case cases[] = {
      {0, 200, false, CursorId::FourArrows, true},              // the outermost pixels
      {g.width - 2, 200, false, CursorId::FourArrows, true},
      {100, 1, false, CursorId::FourArrows, true},
      {100, g.height - 1, true, CursorId::NoEntry, true},         // slid aside
      {centreX(g, 40), 5, false, CursorId::FourArrows, true},   // the middle of the top margin
      {centreX(g, 10), 5, false, CursorId::Arrow, false},       // its left end
      {centreX(g, 60), 5, false, CursorId::Arrow, false},       // its right end
      {5, 200, false, CursorId::Arrow, false},                  // the left margin
      {100, g.height - 4, false, CursorId::Arrow, false},       // the bottom margin
      {centreX(g, 40), centreY(g, 1), false, CursorId::FourArrows, true},  // the middle of row 1
      {centreX(g, 40), centreY(g, 2), false, CursorId::Arrow, false},       // but not of row 2
      {g.width - 3, g.height - 3, true, CursorId::NoEntry, false},           // the corner, slid
  };
  for (const Case& c : cases) {
    PointerInput in;
    in.slid = c.slid;
    const MouseFields f = recognise(g, c.x, c.y, in);
    EXPECT_EQ(f.cursor, c.cursor) << c.x << "," << c.y;
    EXPECT_EQ(f.dragMove, c.dragMove) << c.x << "," << c.y;
  }
}

TEST(RecognizeField, GraphicViewHasNoScrollBar) {
  const ScreenGeometry g = geometry(1, 75, 40);
  PointerInput in;
  in.graphicView = true;
  EXPECT_EQ(recognise(g, g.width - 5, centreY(g, 10), in).cursor, CursorId::Arrow);
  // Without a scroll bar the last column, 74, goes back to the work area; the next line shows the
  // same cell in the other view.
  EXPECT_EQ(atCell(g, 10, 74, in).field, MouseField::WorkArea);
  EXPECT_EQ(atCell(g, 10, 74).field, MouseField::ScrollBar);  // the last column counts otherwise
}

TEST(RecognizeField, PanesOverrideWhatLiesUnderThem) {
  const ScreenGeometry g = geometry(1, 75, 40);
  struct Case {
    OverlayHit hit;
    CursorId cursor;
  };
  const Case cases[] = {
      {{MouseField::HelpPane, {}, 0}, CursorId::Arrow},
      {{MouseField::HelpPane, PaneTarget::toPage(PageId::MaximizeRestore), 0}, CursorId::PointingHand},
      {{MouseField::WarnPane, PaneTarget::toCommand(PaneCommand::OutputEnter), 0}, CursorId::HandCommand},
      {{MouseField::Menu, PaneTarget::toCommand(PaneCommand::Exit), 2}, CursorId::PointingHand},  // kept
  };
  for (const Case& c : cases) {
    MouseFields f;
    // Set beforehand so that the menu case can show that the cursor is left alone, while the first
    // case shows that a help pane without a link resets it. RecognizeField is called directly
    // because recognise would start from a new result.
    f.cursor = CursorId::PointingHand;
    PointerInput in;
    in.x = centreX(g, 10);
    in.y = centreY(g, 5);
    in.overlay = c.hit;
    in.openMenu = 0;
    RecognizeField(f, g, in);
    EXPECT_EQ(f.field, c.hit.field);
    EXPECT_EQ(f.cursor, c.cursor);
    EXPECT_EQ(f.paneTarget, c.hit.target);
    EXPECT_EQ(f.menuItem, c.hit.menuItem);
    // A pane also hides the help page of whatever lies beneath it, so a right click there opens
    // none.
    EXPECT_EQ(pageOf(f), "");
  }
}

TEST(RecognizeField, AlongTheMenuBarTheOpenMenuFollows) {
  const ScreenGeometry g = geometry(1, 75, 40);
  PointerInput in;
  in.openMenu = 2;
  // Column 21 lies in the fourth title, number 3, while menu 2 is open, so a switch is asked for;
  // -1 means no switch.
  EXPECT_EQ(atCell(g, 2, 21, in).switchToMenu, 3);
  EXPECT_EQ(atCell(g, 2, 15, in).switchToMenu, -1);  // its own title
  EXPECT_EQ(atCell(g, 2, 21).switchToMenu, -1);      // no menu open
}

TEST(RecognizeField, HeldButtonKeepsTheCursorAndFollowsOnlyTheField) {
  const ScreenGeometry g = geometry(1, 75, 40);
  MouseFields f = atCell(g, 0, 70);
  PointerInput in;
  in.captured = true;
  in.x = centreX(g, 10);
  in.y = centreY(g, 10);
  // The same MouseFields is passed again: with the button held the field moves on to the work
  // area, but the cursor stays the hand taken from the minimize button.
  RecognizeField(f, g, in);
  EXPECT_EQ(f.field, MouseField::WorkArea);
  EXPECT_EQ(f.cursor, CursorId::HandCommand);
  in.x = centreX(g, 72);
  in.y = centreY(g, 0);
  RecognizeField(f, g, in);
  EXPECT_EQ(FieldCharAt(f.fieldCode), kCloseChar);
  in.dragging = true;
  in.x = centreX(g, 10);
  in.y = centreY(g, 10);
  // Once a drag is under way even the field is frozen, so the close button's code survives a move
  // into the work area.
  RecognizeField(f, g, in);
  EXPECT_EQ(FieldCharAt(f.fieldCode), kCloseChar);
  LeaveWindow(f, false);
  EXPECT_EQ(f.field, MouseField::Outside);
  EXPECT_EQ(f.cursor, CursorId::Arrow);
}

TEST(RecognizeField, PixelsOutsideTheWindowAreOutside) {
  const ScreenGeometry g = geometry(7, 50, 12);
  // The width and the height are already outside: valid pixels run from 0 to width - 1 and from 0
  // to height - 1.
  for (const auto& p : {std::pair{-1, 5}, std::pair{5, -1}, std::pair{g.width, 5}, std::pair{5, g.height}})
    EXPECT_EQ(recognise(g, p.first, p.second).field, MouseField::Outside);
  EXPECT_EQ(fieldCodeAt(g, -5, -5), -1);
}

}  // namespace
}  // namespace ovra::viewer::screen
