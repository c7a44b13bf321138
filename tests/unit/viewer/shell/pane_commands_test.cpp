// The panes and menus in a started viewer on the fake system: the Beginners page at start-up and
// its "deactivate" kept in Ovra.ini, help pages by key, Escape, the Warn page of commands that are
// not built, menu items run through the key commands, and the panes drawn by the tick.

#include "viewer/shell/pane_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/fake/fake_os.h"
#include "viewer/settings/settings_record.h"
#include "platform/virtual_keys.h"
#include "key_presses.h"
#include "recording_window.h"
#include "viewer/keys/key_input.h"
#include "viewer/shell/mouse_input.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_painters.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;
using screen::PageId;
using screen::PaneCommand;
using screen::SlotKind;

constexpr size_t kBeginnersFlag = 24;
constexpr WindowHandle kViewerWindow = 0x10;
constexpr Rect kViewerRect{470, 0, 859, 490};

struct PaneWiring : ::testing::Test, FakeOs {
  Viewer viewer;
  testing::RecordingWindow window;
  ViewerCommands commands{viewer, os, self, window};
  keys::CommandExecutor executor{commands, viewer.screen.redrawFlags};
  ViewerPainters painters{viewer, os};

  void SetUp() override {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    desktop.add(kViewerWindow, "GDIwindow", "Ovra", 1).rect = kViewerRect;
    desktop.cursor = {kViewerRect.left + 100, kViewerRect.top + 100};  // over the viewer
  }
  void start(const char* ini = nullptr) {
    if (ini) files.writeFile("C:\\Ovra\\Ovra.ini", ini);
    ASSERT_EQ(StartViewer(viewer, os, self, "C:\\Ovra\\Ovra.exe /rmCC", 0), std::nullopt);
    viewer.placement.viewerWindow = kViewerWindow;
  }
  // Sh/Ctrl with the key.
  void press(uint8_t vk) { testing::pressKey(viewer, executor, vk, keys::kShiftCtrl); }
  const screen::PageRecord* shown(SlotKind slot) const {
    const screen::PaneSlot& s = viewer.panes.slot(slot);
    return s.open ? s.page : nullptr;
  }
  static const screen::PageRecord* page(PageId id) { return &screen::pageRecord(id); }
  void tick(int count) {
    for (int i = 0; i < count; ++i) {
      clock.advance(10);
      TimerTick(viewer, os, window, painters, &executor);
    }
  }
  std::string iniFile() const { return files.readFile("C:\\Ovra\\Ovra.ini"); }
};

TEST_F(PaneWiring, TheBeginnersPageOpensAtStartUntilDeactivatedAndTheChoiceIsSaved) {
  start();
  EXPECT_EQ(shown(SlotKind::Help), page(PageId::Beginners));
  followPaneTarget(viewer, executor, screen::PaneTarget::toCommand(PaneCommand::DeactivateBeginners));
  EXPECT_EQ(shown(SlotKind::Help), nullptr);
  ShutdownViewer(viewer, os);
  ASSERT_GE(iniFile().size(), 32u);
  EXPECT_EQ(iniFile()[kBeginnersFlag], 's');

  Viewer second;
  ASSERT_EQ(StartViewer(second, os, self, "C:\\Ovra\\Ovra.exe /rmCC", 0), std::nullopt);
  EXPECT_FALSE(second.panes.anyOpen());
  ShutdownViewer(second, os);
}

TEST_F(PaneWiring, HelpKeysOpenTheirPagesAndEnterClosesTheTopPane) {
  start();
  press(0x70);  // F1
  EXPECT_EQ(shown(SlotKind::Help), page(PageId::KeyboardCommands));
  press(0x71);  // F2
  EXPECT_EQ(shown(SlotKind::Help), page(PageId::Transformations));
  press(0x76);  // F7: Com mode is not built
  EXPECT_EQ(shown(SlotKind::Warning), page(PageId::CommandNotImplemented));
  EXPECT_FALSE(viewer.settings.comMode);
  press(0x0D);
  EXPECT_EQ(shown(SlotKind::Help), nullptr);
  EXPECT_EQ(shown(SlotKind::Warning), page(PageId::CommandNotImplemented));
  press(0x0D);
  EXPECT_FALSE(viewer.panes.anyOpen());
  ShutdownViewer(viewer, os);
}

TEST_F(PaneWiring, MenuItemsActThroughTheKeyCommands) {
  start();
  const std::string font = viewer.settings.font;
  openMenu(viewer, screen::kViewMenu);
  followPaneTarget(viewer, executor, screen::menuItem(screen::kViewMenu, 14));  // Smaller Font
  EXPECT_EQ(viewer.panes.openMenu(), -1);
  EXPECT_NE(viewer.screen.font, screen::kDefaultFont);

  followPaneTarget(viewer, executor, screen::menuItem(screen::kViewMenu, 16));  // Beige
  EXPECT_EQ(viewer.screen.colors.current, 1);
  EXPECT_EQ(viewer.settings.scheme, 1);

  EXPECT_FALSE(menuMarksOf(viewer).priorityNormal);
  followPaneTarget(viewer, executor, screen::menuItem(screen::kToolMenu, 3));  // Priority Up
  EXPECT_TRUE(menuMarksOf(viewer).priorityNormal);

  followPaneTarget(viewer, executor, screen::menuItem(screen::kToolMenu, 8));  // Search
  EXPECT_EQ(shown(SlotKind::Warning), page(PageId::SearchNote));
  EXPECT_TRUE(viewer.dataEntry.open);
  screen::closeDataEntry(viewer.dataEntry);

  followPaneTarget(viewer, executor, screen::menuItem(screen::kToolMenu, 5));  // Output Filename
  EXPECT_EQ(shown(SlotKind::Warning), page(PageId::OutputFileChoice));

  followPaneTarget(viewer, executor, screen::menuItem(screen::kHelpMenu, 13));  // Keyboard
  EXPECT_EQ(shown(SlotKind::Help), page(PageId::KeyboardCommands));

  openMenu(viewer, screen::kFileMenu);
  followPaneTarget(viewer, executor, screen::menuItem(screen::kFileMenu, 3));  // Output (x.bmp)
  EXPECT_FALSE(viewer.tick.exitRequested);
  EXPECT_EQ(viewer.panes.openMenu(), -1);
  followPaneTarget(viewer, executor, screen::menuItem(screen::kFileMenu, 6));  // Exit (Save)
  EXPECT_TRUE(viewer.tick.exitRequested);
  ShutdownViewer(viewer, os);
}

// "Quit with Z" is marked from the start when the command line asked for it (/rm here, /qz
// alike), before any claim of a ZTree arms it; the item switches it off and on again.
TEST_F(PaneWiring, QuitWithZIsMarkedAsSoonAsItIsAskedFor) {
  start();
  ASSERT_EQ(viewer.ztreeClaim.quitWithZtree, ztree::QuitWithZtree::Requested);
  const auto marked = [&] {
    return screen::menuRowText(screen::kToolMenu, 2, menuMarksOf(viewer))[0] == char(screen::kMenuMark);
  };
  ASSERT_TRUE(screen::menuItem(screen::kToolMenu, 2) == screen::PaneTarget::toCommand(PaneCommand::ToggleQuitWithZtree));
  EXPECT_TRUE(marked());
  for (const bool on : {false, true}) {
    followPaneTarget(viewer, executor, screen::menuItem(screen::kToolMenu, 2));
    EXPECT_EQ(marked(), on);
  }
  ShutdownViewer(viewer, os);
}

TEST_F(PaneWiring, TheTickDrawsTheOpenPanesAndTheOpenMenuTitle) {
  start();
  openMenu(viewer, screen::kToolMenu);
  tick(3);
  const screen::PaneSlot& help = viewer.panes.slot(SlotKind::Help);
  const screen::Cell& title = viewer.screen.cells.at(help.top, help.left + 3);
  EXPECT_EQ(title.character, 'H');  // " \x03\x02Help"
  EXPECT_EQ(title.attribute, 0x2C | 0x80);
  const screen::Cell item = viewer.screen.cells.at(screen::kMenuFirstRow, 14);
  EXPECT_EQ(item.character, 'N');  // " No Sliding"
  EXPECT_EQ(item.attribute, 0x29);
  // The Tool title in the other line attribute.
  EXPECT_NE(viewer.screen.cells.at(2, 14).attribute, viewer.screen.cells.at(2, 2).attribute);
  ShutdownViewer(viewer, os);
}

// The menu stays open while the pointer is anywhere over the window, and closes once the tick
// finds it outside.
TEST_F(PaneWiring, TheOpenMenuClosesWhenThePointerLeavesTheWindow) {
  start();
  openMenu(viewer, screen::kToolMenu);
  desktop.cursor = {kViewerRect.right - 20, kViewerRect.bottom - 40};  // away from the menu
  tick(2);
  EXPECT_EQ(viewer.panes.openMenu(), screen::kToolMenu);
  EXPECT_EQ(shown(SlotKind::Help), page(PageId::Beginners));
  desktop.cursor = {kViewerRect.left - 5, kViewerRect.top + 100};
  tick(1);
  EXPECT_EQ(viewer.panes.openMenu(), -1);
  EXPECT_EQ(shown(SlotKind::Help), page(PageId::Beginners));  // only the menu closes
  ShutdownViewer(viewer, os);
}

// The pixel in the middle of a cell of the 5 x 12 font.
int xOf(int column) { return 9 + column * 5 + 2; }
int yOf(int row) { return 8 + row * 12 + 6; }

TEST_F(PaneWiring, AMenuOpensByItsTitleAndItsItemActsOnRelease) {
  start();
  MouseResult r = onLeftButtonDown(viewer, window, xOf(15), yOf(2));  // "Tool"
  EXPECT_EQ(viewer.panes.openMenu(), screen::kToolMenu);
  onLeftButtonUp(viewer, window, xOf(15), yOf(2));
  EXPECT_EQ(viewer.panes.openMenu(), screen::kToolMenu);
  onMouseMove(viewer, window, xOf(9), yOf(2), false);  // along the bar to "View"
  EXPECT_EQ(viewer.panes.openMenu(), screen::kViewMenu);
  onMouseMove(viewer, window, xOf(10), yOf(screen::kMenuFirstRow + 13), false);
  EXPECT_EQ(viewer.panes.slot(SlotKind::Menu).highlightedItem, 14);  // "Smaller Font"
  onMouseMove(viewer, window, xOf(10), yOf(screen::kMenuFirstRow + 6), false);
  EXPECT_EQ(viewer.panes.slot(SlotKind::Menu).highlightedItem, 0);  // a separator

  // A press on an item does nothing; releasing outside the menu leaves it open.
  r = onLeftButtonDown(viewer, window, xOf(10), yOf(screen::kMenuFirstRow + 13));
  EXPECT_EQ(r.paneTarget.kind, screen::PaneTarget::Kind::None);
  r = onLeftButtonUp(viewer, window, xOf(40), yOf(20));
  EXPECT_EQ(r.paneTarget.kind, screen::PaneTarget::Kind::None);
  EXPECT_EQ(viewer.panes.openMenu(), screen::kViewMenu);
  // A press outside an open menu closes it.
  openMenu(viewer, screen::kFileMenu);
  onLeftButtonDown(viewer, window, xOf(40), yOf(30));
  onLeftButtonUp(viewer, window, xOf(40), yOf(30));
  EXPECT_EQ(viewer.panes.openMenu(), -1);

  // Released over it, the item runs.
  openMenu(viewer, screen::kViewMenu);
  onLeftButtonDown(viewer, window, xOf(10), yOf(screen::kMenuFirstRow + 13));
  r = onLeftButtonUp(viewer, window, xOf(10), yOf(screen::kMenuFirstRow + 13));
  EXPECT_EQ(viewer.panes.openMenu(), -1);
  followPaneTarget(viewer, executor, r.paneTarget);
  EXPECT_NE(viewer.screen.font, screen::kDefaultFont);

  ShutdownViewer(viewer, os);
}

// "Play WAV/MP3" raises the sound request as the tap of a right modifier does; the tick's sound
// step takes it up.
TEST_F(PaneWiring, ThePlayItemOfTheToolMenuRequestsTheSound) {
  start();
  openMenu(viewer, screen::kToolMenu);
  const int playRow = screen::kMenuFirstRow + 5;  // the sixth item
  onMouseMove(viewer, window, xOf(16), yOf(playRow), false);
  ASSERT_EQ(viewer.panes.slot(SlotKind::Menu).highlightedItem, 6);
  onLeftButtonDown(viewer, window, xOf(16), yOf(playRow));
  const MouseResult r = onLeftButtonUp(viewer, window, xOf(16), yOf(playRow));
  EXPECT_EQ(r.paneTarget, screen::PaneTarget::toCommand(PaneCommand::PlaySound));
  EXPECT_EQ(viewer.sound.request, sound::kSoundIdle);
  followPaneTarget(viewer, executor, r.paneTarget);
  EXPECT_EQ(viewer.sound.request, sound::kSoundRequested);
  EXPECT_EQ(viewer.panes.openMenu(), -1);
  EXPECT_EQ(shown(SlotKind::Warning), nullptr);  // no "Command not implemented!"
  ShutdownViewer(viewer, os);
}

TEST_F(PaneWiring, APressOnALinkFollowsItAndElsewhereInThePaneClosesIt) {
  start();
  const screen::LinkRect link = viewer.panes.slot(SlotKind::Help).links[0];  // "deactivate"
  MouseResult r = onLeftButtonDown(viewer, window, xOf(link.firstColumn), yOf(link.row));
  onLeftButtonUp(viewer, window, xOf(link.firstColumn), yOf(link.row));
  followPaneTarget(viewer, executor, r.paneTarget);
  EXPECT_EQ(viewer.settingsRecord.bytes[kBeginnersFlag], 's');
  EXPECT_FALSE(viewer.panes.anyOpen());

  openPage(viewer, PageId::Colors);
  const screen::PaneSlot& help = viewer.panes.slot(SlotKind::Help);
  r = onLeftButtonDown(viewer, window, xOf(help.left + 2), yOf(help.top + 2));
  EXPECT_EQ(r.paneTarget.kind, screen::PaneTarget::Kind::None);
  EXPECT_FALSE(viewer.panes.anyOpen());
  ShutdownViewer(viewer, os);
}

}  // namespace
}  // namespace ovra::viewer::shell
