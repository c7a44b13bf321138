// Activation, and the mouse moving, resizing and pressing the system buttons of the window.

#include <gtest/gtest.h>

#include "viewer/shell/activation.h"
#include "viewer/shell/mouse_input.h"
#include "platform/fake/fake_os.h"
#include "recording_window.h"
#include "running_viewer.h"
#include "viewer/keys/command_executor.h"
#include "viewer/screen/field_map.h"
#include "viewer/screen/panes.h"
#include "viewer/shell/viewer_commands.h"

namespace ovra::viewer::shell {
namespace {

using testing::RecordingWindow;
struct Case {
  Activation kind;
  bool guard, redirection, ztreeKnown;
  bool focusZtree;
  uint8_t attribute;
  bool guardAfter;
};

TEST(Activation, FollowsTheRules) {
  const Case cases[] = {
      {Activation::Inactive, false, true, true, false, kLineAttributeInactive, false},
      {Activation::ClickActive, false, true, true, false, kLineAttributeActive, false},
      {Activation::Active, false, false, true, false, kLineAttributeActive, false},
      {Activation::Active, false, true, false, false, kLineAttributeActive, false},
      {Activation::Active, false, true, true, true, kLineAttributeInactive, false},
      // The activation caused by a restore leaves everything as it was, the guard is used up.
      {Activation::Active, true, true, true, false, 0x55, false},
  };
  for (const Case& c : cases) {
    WindowState s;
    s.lineAttribute = 0x55;
    s.restoreGuard = c.guard;
    s.minimized = true;
    bool viewerHasFocus = false;
    screen::RedrawFlags redraw = 0;
    EXPECT_EQ(onActivate(s, viewerHasFocus, c.kind, c.redirection, c.ztreeKnown, redraw), c.focusZtree);
    EXPECT_EQ(s.lineAttribute, c.kind == Activation::Inactive ? kLineAttributeInactive : c.attribute);
    EXPECT_EQ(s.restoreGuard, c.guardAfter);
    EXPECT_EQ(s.minimized, c.guard || c.kind == Activation::Inactive);
    EXPECT_EQ(redraw, screen::kRedrawTopLines | screen::kRedrawBottomLines);
  }
}

// Only a click activation gives the viewer the focus field's red; losing the activation takes it
// away, and other activations leave it as it was (handing the focus back clears it there).
TEST(Activation, AClickActivationHoldsTheFocusUntilTheViewerIsDeactivated) {
  const struct {
    Activation kind;
    bool guard, before, after;
  } cases[] = {
      {Activation::ClickActive, false, false, true}, {Activation::ClickActive, false, true, true},
      {Activation::Inactive, false, true, false},    {Activation::Inactive, false, false, false},
      {Activation::Active, false, false, false},     {Activation::Active, false, true, true},
      {Activation::Active, true, true, true},
  };
  for (const auto& c : cases) {
    WindowState s;
    s.restoreGuard = c.guard;
    bool viewerHasFocus = c.before;
    screen::RedrawFlags redraw = 0;
    onActivate(s, viewerHasFocus, c.kind, false, true, redraw);
    EXPECT_EQ(viewerHasFocus, c.after) << int(c.kind) << " " << c.guard << " " << c.before;
  }
}

struct MouseFixture : ::testing::Test {
  platform::FakeOs os;
  Viewer v;
  RecordingWindow window;
  void SetUp() override {
    v.settings.columns = 60;
    v.settings.rows = 20;
    v.screen.geometry.columns = 60;
    v.screen.geometry.rows = 20;
    screen::layOutGeometry(v.screen.geometry);
  }
  const screen::ScreenGeometry& g() const { return v.screen.geometry; }
  // The pixel in the middle of a cell of the title line.
  int cellX(int column) const { return 9 + column * g().cellWidth + 2; }
};

// What hovering a pixel offers: "drag" (the window moves), a system button's field-map character,
// "scroll", or "-" for nothing of these; and the cursor it shows.
std::string offered(const Viewer& v) {
  const screen::MouseFields& f = v.window.fields;
  if (f.dragMove) return "drag";
  if (f.field == screen::MouseField::ScrollBar) return "scroll";
  const char c = screen::FieldCharAt(f.fieldCode);
  return c == '?' || c == '0' || c == '!' || c == '/' ? std::string(1, c) : "-";
}

TEST_F(MouseFixture, HoveringTheWindowOffersItsFramePartsWithTheirCursors) {
  const int w = g().width, h = g().height;
  const struct { int x, y; const char* offer; int cursor; } cases[] = {
      {0, 100, "drag", 6},         {w - 2, 100, "drag", 6},
      {100, 1, "drag", 6},         {cellX(30), 5, "drag", 6},
      {cellX(29), 5, "-", 1},      {cellX(39), 5, "-", 1},
      {w - 10, h - 8, "/", 13},    {100, 100, "-", 1},
      {cellX(55), 10, "?", 15},    {cellX(56), 10, "0", 15},
      {cellX(57), 10, "!", 15},    {cellX(57), 10 + g().cellHeight, "-", 15},  // the file nature tag below
      {w - 5, 8 + 5 * g().cellHeight, "scroll", 14}, {cellX(59), 8 + 5 * g().cellHeight, "scroll", 14},
      {cellX(58), 8 + 5 * g().cellHeight, "-", 1}, {w - 5, 8 + 1 * g().cellHeight, "-", 1},
      {cellX(1), 10, "-", 7},  // the product label explains itself
  };
  for (const auto& c : cases) {
    onMouseMove(v, window, c.x, c.y, false);
    EXPECT_EQ(offered(v), c.offer) << c.x << "," << c.y;
    EXPECT_EQ(window.cursor, c.cursor) << c.x << "," << c.y;
  }
  v.placement.cursorInViewer = false;  // the tick finds the pointer gone
  trackPointer(v, window);
  EXPECT_EQ(v.window.fields.field, screen::MouseField::Outside);
  EXPECT_EQ(window.cursor, 1);
}

TEST_F(MouseFixture, AClickOnAFieldRunsItsCommand) {
  ViewerCommands commands{v, os.os, os.self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};
  onLeftButtonDown(v, window, cellX(6), 10, &executor);  // the sync status freezes
  onLeftButtonUp(v, window, cellX(6), 10);
  EXPECT_EQ(v.zbar.followState, ztree::FollowState::Frozen);
  // The wheel codes ZTree passes act only while a field lies under the pointer.
  EXPECT_TRUE(commands.context(0xD9, keys::kClassCtrlFromZtree).mouseOverField);
  v.placement.cursorInViewer = false;
  trackPointer(v, window);
  EXPECT_FALSE(commands.context(0xD9, keys::kClassCtrlFromZtree).mouseOverField);
}

TEST_F(MouseFixture, DraggingAnEdgeMovesTheWindowAndStoresThePosition) {
  v.settings.x = 100;
  v.settings.y = 50;
  onMouseMove(v, window, 1, 40, false);  // hovering the left edge chooses the move
  onLeftButtonDown(v, window, 1, 40);
  EXPECT_TRUE(window.captured);
  EXPECT_TRUE(onMouseMove(v, window, 31, 30, true).windowChanged);
  EXPECT_EQ(window.moved, (std::array<int, 2>{130, 40}));
  EXPECT_EQ(v.settingsRecord.word(0), 130);
  EXPECT_EQ(v.settingsRecord.word(1), 40);
  v.placement.slid = true;  // slid aside by ZTree's view: neither moved nor resized
  v.placement.currentX = 300;
  EXPECT_FALSE(onMouseMove(v, window, 61, 30, true).windowChanged);
  EXPECT_EQ(window.moved, (std::array<int, 2>{130, 40}));
  v.placement.currentX = 130;  // slid by nothing: moves again
  EXPECT_TRUE(onMouseMove(v, window, 61, 30, true).windowChanged);
  onLeftButtonUp(v, window, 31, 30);
  EXPECT_FALSE(window.captured);
  EXPECT_EQ(v.window.drag, DragMode::None);
}

TEST_F(MouseFixture, TheResizeCornerStepsOneCellAtATimeWithinTheLimits) {
  const int x = g().width - 10, y = g().height - 8;
  onLeftButtonDown(v, window, x, y);
  // Half a cell does nothing; a whole cell right and down adds a column and a row.
  EXPECT_FALSE(onMouseMove(v, window, x + 2, y + 2, true).windowChanged);
  EXPECT_TRUE(onMouseMove(v, window, x + 3 * g().cellWidth, y + 3 * g().cellHeight, true).windowChanged);
  EXPECT_EQ(v.settings.columns, 61);
  EXPECT_EQ(v.settings.rows, 21);
  EXPECT_EQ(v.settingsRecord.word(2), 61);
  EXPECT_EQ(window.placed[2], g().width);
  // Far to the left: one column per message, never below 50.
  for (int i = 0; i < 30; ++i) onMouseMove(v, window, 0, y + 3 * g().cellHeight, true);
  EXPECT_EQ(v.settings.columns, screen::kMinColumns);
}

TEST_F(MouseFixture, ASystemButtonActsOnlyWhenReleasedOverItself) {
  onLeftButtonDown(v, window, cellX(55), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(20), 10).action, MouseAction::None);
  onLeftButtonDown(v, window, cellX(55), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(55), 11).action, MouseAction::Minimize);
  EXPECT_TRUE(v.window.minimized);
  EXPECT_EQ(window.count("minimize"), 1);
  EXPECT_EQ(v.placement.mouseOver, ztree::kMouseOverZtree);  // ztr.flg is told: not over the viewer
  onLeftButtonDown(v, window, cellX(57), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(57), 10).action, MouseAction::Close);
  onLeftButtonDown(v, window, cellX(56), 10);
  EXPECT_EQ(onLeftButtonUp(v, window, cellX(56), 10).action, MouseAction::AlternateWindow);
}

TEST_F(MouseFixture, RightButtonInTheWorkAreaShowsTheCrosshairWhileHeld) {
  EXPECT_EQ(onRightButtonDown(v, window, cellX(2), 10).helpPage, screen::PageId::AboutOvra);
  EXPECT_EQ(window.cursor, 7);  // the product label: a help page and no action
  onRightButtonUp(v, window);
  EXPECT_EQ(window.cursor, 1);  // every right release shows the arrow
  onLeftButtonDown(v, window, 100, 100);  // the page opened over the work area: a click closes it
  onLeftButtonUp(v, window, 100, 100);
  ASSERT_FALSE(v.panes.anyOpen());
  EXPECT_EQ(onRightButtonDown(v, window, 100, 100).helpPage, std::nullopt);
  EXPECT_EQ(v.window.drag, DragMode::Selection);
  EXPECT_EQ(window.cursor, 10);
  onRightButtonUp(v, window);
  EXPECT_EQ(window.cursor, 1);
  EXPECT_EQ(v.window.drag, DragMode::None);
}

// An open pane lies over what is beneath it: on one of its links the pointer shows what a click
// would do (a page: the pointing hand, a command: the hand with the C), elsewhere in it the arrow,
// and a right press in it never starts the selection of the work area under it.
TEST_F(MouseFixture, OverAnOpenPaneThePointerShowsItsLinksAndARightPressSelectsNothing) {
  ViewerCommands commands{v, os.os, os.self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};
  const int outputFieldY = 8 + (g().rows - 2) * g().cellHeight + 2;
  const struct {
    screen::SlotKind slot;
    screen::MouseField field;
    int cursorOnLink;
  } cases[] = {
      // A right press on the window's edge explains dragging: a page linking "Maximize/Restore:".
      {screen::SlotKind::Help, screen::MouseField::HelpPane, 8},
      // A left click on the output-file field, with no output file, offers three choices to run.
      {screen::SlotKind::Warning, screen::MouseField::WarnPane, 15},
  };
  for (const auto& c : cases) {
    if (c.slot == screen::SlotKind::Help) {
      onRightButtonDown(v, window, 0, 100);
      onRightButtonUp(v, window);
    } else {
      onLeftButtonDown(v, window, cellX(12), outputFieldY, &executor);
      onLeftButtonUp(v, window, cellX(12), outputFieldY);
    }
    const screen::PaneSlot& pane = v.panes.slot(c.slot);
    ASSERT_TRUE(pane.open);
    ASSERT_GE(pane.linkCount, 1);
    const screen::LinkRect& link = pane.links[0];
    const int linkX = cellX(link.firstColumn), linkY = 8 + link.row * g().cellHeight + 2;
    onMouseMove(v, window, linkX, linkY, false);
    EXPECT_EQ(v.window.fields.field, c.field);
    EXPECT_EQ(v.window.fields.paneTarget, link.target);
    EXPECT_EQ(window.cursor, c.cursorOnLink);
    // The tick's recognition of the pointer finds the same.
    v.placement.cursorInViewer = true;
    v.placement.cursorInWindow = {linkX, linkY};
    trackPointer(v, window);
    EXPECT_EQ(window.cursor, c.cursorOnLink);

    const int bodyX = cellX(pane.left + 1), bodyY = 8 + (pane.top + 1) * g().cellHeight + 2;
    onMouseMove(v, window, bodyX, bodyY, false);
    EXPECT_EQ(v.window.fields.field, c.field);
    EXPECT_EQ(window.cursor, 1);
    EXPECT_EQ(onRightButtonDown(v, window, bodyX, bodyY).helpPage, std::nullopt);
    EXPECT_EQ(v.window.drag, DragMode::None);
    EXPECT_NE(window.cursor, 10);
    onRightButtonUp(v, window);
    onLeftButtonDown(v, window, bodyX, bodyY);  // closes the pane
    onLeftButtonUp(v, window, bodyX, bodyY);
    EXPECT_FALSE(pane.open);
  }
}

TEST_F(MouseFixture, ReleasingGivesTheFocusBackToZtreeWhenRedirected) {
  v.settings.focusRedirection = true;
  onLeftButtonDown(v, window, 100, 100);
  EXPECT_TRUE(onLeftButtonUp(v, window, 100, 100).focusZtree);
  onRightButtonDown(v, window, 100, 100);
  EXPECT_TRUE(onRightButtonUp(v, window).focusZtree);
  v.settings.focusRedirection = false;
  onLeftButtonDown(v, window, 100, 100);
  EXPECT_FALSE(onLeftButtonUp(v, window, 100, 100).focusZtree);
}

// The left clicks on the control-line fields that change a setting, on a started viewer showing a
// text file: what each field shows (or holds) before and after one click on it.
class FieldClicks : public testing::RunningViewer {
 protected:
  ViewerCommands commands{v, os, self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};

  void SetUp() override {
    start();
    files.writeFile("C:\\data\\t.txt", "text\r\n");
    show("C:\\data\\t.txt");
    tick(3, &executor);
  }
  // A click in the middle of a cell; rows below 0 count from the bottom (-1 is the last).
  void click(int row, int column) {
    const screen::ScreenGeometry& g = v.screen.geometry;
    const int x = screen::kLeftMargin + column * g.cellWidth + g.cellWidth / 2;
    const int y = screen::kTopMargin + (row < 0 ? g.rows + row : row) * g.cellHeight + g.cellHeight / 2;
    onLeftButtonDown(v, window, x, y, &executor);
    onLeftButtonUp(v, window, x, y);
    tick(1, &executor);
  }
};

// The characters of cells `first` to `last` of a row (below 0: from the bottom).
std::string cellText(const Viewer& v, int row, int first, int last) {
  std::string text;
  const int r = row < 0 ? v.screen.geometry.rows + row : row;
  for (int c = first; c <= last; ++c) text += char(v.screen.cells.row(r)[c].character);
  return text;
}

TEST_F(FieldClicks, EachFieldsClickHasItsEffect) {
  ASSERT_EQ(char(v.view.viewType), 'A');
  const std::string rule(1, '\xC4');
  const struct {
    const char* field;
    int row, column;
    const char* outputFile;  // set before the click
    std::string (*shown)(const Viewer&);
    std::string before, after;
  } cases[] = {
      {"focus label", 0, 8, "",
       [](const Viewer& v) { return std::string(v.settings.focusRedirection ? "on" : "off"); }, "off", "on"},
      {"view-type letter", 0, 18, "", [](const Viewer& v) { return cellText(v, 0, 17, 18); }, "FA", "FD"},
      {"Zoom/CharSet", -2, 1, "", [](const Viewer& v) { return cellText(v, -2, 1, 4); }, "OEM" + rule, "ANSI"},
      {"output file, set", -2, 12, "C:\\data\\out.txt",
       [](const Viewer& v) { return v.transform.output.name; }, "C:\\data\\out.txt", ""},
      {"output file, none", -2, 12, "",
       [](const Viewer& v) {
         const screen::PaneSlot& warning = v.panes.slot(screen::SlotKind::Warning);
         return std::string(warning.open && warning.page == &screen::pageRecord(screen::PageId::OutputFileChoice)
                                ? "choice offered" : "nothing offered");
       },
       "nothing offered", "choice offered"},
  };
  for (const auto& c : cases) {
    v.transform.output.name = c.outputFile;
    tick(1, &executor);
    EXPECT_EQ(c.shown(v), c.before) << c.field;
    click(c.row, c.column);
    EXPECT_EQ(c.shown(v), c.after) << c.field;
  }
}

}  // namespace
}  // namespace ovra::viewer::shell
