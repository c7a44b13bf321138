// Keys pressed in a started viewer on the fake system, and keys passed by ZTree: what the commands
// of the command table change in the viewer, and that a command nobody performs yet is absent.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/fake_os.h"
#include "platform/virtual_keys.h"
#include "key_presses.h"
#include "recording_window.h"
#include "viewer/keys/key_input.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/ztree/zbar_record.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;

using keys::kAlt;
using keys::kCtrl;
using keys::kShift;
using testing::RecordingWindow;

// Keys reach a started viewer by two routes: press() for keys held in the viewer and fromZtree()
// for a key with its class. Both hand the key to the same executor, whose commands change the
// viewer, its settings and the recording window. Most effects are visible right after the key, but
// closing and the screen's own mode wait for TimerTick, so those tests run a tick before they
// look. State carries over from key to key within a test, so the order of the presses matters.
constexpr uint8_t kVkF = 'F';

// The order of the members is the order of their construction: the commands are built from the
// viewer and the window, the executor from the commands and the viewer's redraw flags. The FakeOs
// base, which supplies os, self and files, is complete before them.
struct Fixture : ::testing::Test, FakeOs {
  Viewer viewer;
  RecordingWindow window;
  ViewerCommands commands{viewer, os, self, window};
  keys::CommandExecutor executor{commands, viewer.screen.redrawFlags};
  screen::ScreenPainters painters;

  void SetUp() override {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    // Remote mode follows the own zbar.dat without a ZTree window.
    ASSERT_EQ(StartViewer(viewer, os, self, "C:\\Ovra\\Ovra.exe /rmCC", 0), std::nullopt);
    // The first key of a test must be judged by the flags it raises itself, without any left from
    // the start.
    viewer.screen.redrawFlags = 0;
  }
  void press(uint8_t vk, uint8_t modifiers) { testing::pressKey(viewer, executor, vk, modifiers); }
  // The code comes first here, but PendingKey takes the class before the code; both are plain
  // bytes, so a swap would compile.
  void fromZtree(uint8_t code, uint8_t commandClass) {
    keys::submitZtreeKey(viewer.keys, viewer.screen.redrawFlags, executor, ztree::PendingKey{true, commandClass, code});
  }
  std::string file(const char* name) const { return files.readFile(std::string("C:\\Ovra\\") + name); }
};

// Shift and Ctrl together reach in the viewer the commands that ZTree's Ctrl class reaches: both
// freeze with F.
constexpr uint8_t SC = kShift | kCtrl;

TEST_F(Fixture, ShCtrlFFreezesAndUnfreezesOtherFCombinationsDoNothing) {
  // The last case adds Alt to the right pair, so the modifiers must match exactly and not merely
  // include Shift and Ctrl. The casts give the list one element type, since the | yields an int.
  for (uint8_t modifiers : {uint8_t(0), kShift, kCtrl, uint8_t(SC | kAlt)}) {
    press(kVkF, modifiers);
    EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following) << int(modifiers);
    EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0) << int(modifiers);
  }
  press(kVkF, SC);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_EQ(viewer.screen.redrawFlags, screen::kRedrawEverything);
  // The field is a mark for the class followed by the code in hex: 'F' is 0x46, and the same key
  // from ZTree's Ctrl class reads '46.
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "^46");
  press(kVkF, SC);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  EXPECT_TRUE(viewer.zbar.readOnce);
}

TEST_F(Fixture, AltF4ClosesAtTheEndOfTheTickAndSavesTheSettings) {
  press(kVkF4, SC);
  EXPECT_FALSE(viewer.tick.exitRequested);
  press(kVkF4, kAlt);
  EXPECT_TRUE(viewer.tick.exitRequested);
  // Pressed in the viewer, Alt+F4 is remembered under E3; from ZTree the same key keeps its own
  // code, 73.
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "~E3");
  // The key merely set the request. The tick carries it out, even when it is given no executor.
  TimerTick(viewer, os, window, painters);
  EXPECT_EQ(window.calls.back(), "close");
}

TEST_F(Fixture, KeysFromZtreeCarryTheirClass) {
  fromZtree(kVkF, keys::kClassCtrlFromZtree);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "'46");
  fromZtree(kVkF, keys::kClassAltFromZtree);
  // The class selects the command as much as the code does: had this F counted as the Ctrl one, it
  // would have toggled back to Following.
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_FALSE(viewer.tick.exitRequested);
  fromZtree(kVkF4, keys::kClassAltFromZtree);
  EXPECT_TRUE(viewer.tick.exitRequested);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "\"73");
}

TEST_F(Fixture, MoveResizeModeMovesByCellsAndStoresThePlacement) {
  press(0xBF, SC);
  ASSERT_TRUE(viewer.keys.moveResizeMode);
  EXPECT_FALSE(viewer.screen.mode.moveResizeMode) << "the screen takes its mode at the tick";
  TimerTick(viewer, os, window, painters);
  EXPECT_TRUE(viewer.screen.mode.moveResizeMode);
  press(kVkF, SC);
  // While the mode is on, F no longer freezes.
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  const int cell = viewer.screen.geometry.cellWidth;
  press(kVkRight, SC);
  // The window starts at the default x of 470, so a cell 5 pixels wide puts it at 475.
  EXPECT_EQ(window.calls.back(), "move " + std::to_string(470 + cell) + ",0");
  // The settings record follows the step at once, before anything is saved to Ovra.ini.
  EXPECT_EQ(viewer.settingsRecord.word(0), 470 + cell);
  keys::keyDown(viewer.keys, viewer.screen.redrawFlags, executor, kVkShift, false);  // only Shift held here: a key from ZTree moves one pixel
  fromZtree(0x28, keys::kClassCtrlFromZtree);
  // Shift has to be let go here, or it would still be held for the keys that follow.
  keys::keyUp(viewer.keys, viewer.screen.redrawFlags, kVkShift, false);
  EXPECT_EQ(viewer.settingsRecord.word(1), 1);
  press(0x0D, SC);
  EXPECT_FALSE(viewer.keys.moveResizeMode);
  TimerTick(viewer, os, window, painters);
  EXPECT_FALSE(viewer.screen.mode.moveResizeMode);
}

TEST_F(Fixture, ResizeStepsStayWithinTheirLimits) {
  // Setting the keys' flag is enough for the steps; no tick has passed the mode on to the screen.
  viewer.keys.moveResizeMode = true;
  // A reference, so the checks below read the geometry as it stands after each step.
  const auto& g = viewer.screen.geometry;
  // The Alt class turns an arrow from moving into resizing: the default 75 x 40 becomes 74 columns
  // here and 41 rows with the next key.
  fromZtree(kVkLeft, keys::kClassAltFromZtree);
  EXPECT_EQ(g.columns, 74);
  EXPECT_EQ(viewer.settingsRecord.word(2), 74);
  EXPECT_EQ(window.calls.back(), "place 470,0 " + std::to_string(g.width) + "x" + std::to_string(g.height));
  fromZtree(0x28, keys::kClassAltFromZtree);
  EXPECT_EQ(g.rows, 41);
  EXPECT_EQ(viewer.settingsRecord.word(3), 41);
  // Each case stands on one limit, with the arrow that would step past it: 50 to 200 columns, 12
  // to 124 rows.
  const struct { int columns, rows; uint8_t arrow; } limits[] = {
      {50, 40, 0x25}, {200, 40, 0x27}, {75, 12, 0x26}, {75, 124, 0x28},
  };
  for (const auto& l : limits) {
    // The settings alone are put on the limit. The geometry still holds 74 x 41, and a step
    // reckoned from it would not be stopped.
    viewer.settings.columns = int16_t(l.columns);
    viewer.settings.rows = int16_t(l.rows);
    viewer.screen.redrawFlags = 0;
    fromZtree(l.arrow, keys::kClassAltFromZtree);
    EXPECT_EQ(viewer.settings.columns, l.columns);
    EXPECT_EQ(viewer.settings.rows, l.rows);
    EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0) << "nothing acted";
  }
}

TEST_F(Fixture, PriorityChangesOnlyWhenItDiffers) {
  // The viewer starts at BelowNormal, which is what this key asks for, so there is nothing to
  // change or redraw.
  press(0x34, SC);
  EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0);
  press(0x35, SC);
  EXPECT_EQ(self.priorityNow, platform::PriorityClass::Normal);
  EXPECT_TRUE(viewer.keys.priorityNormal);
  press(0x34, SC);
  EXPECT_EQ(self.priorityNow, platform::PriorityClass::BelowNormal);
}

TEST_F(Fixture, BackspaceMinimizesThenRestores) {
  press(0x08, SC);
  EXPECT_TRUE(viewer.window.minimized);
  EXPECT_EQ(viewer.placement.mouseOver, ztree::kMouseOverZtree);  // what ztr.flg is told
  press(0x77, SC);  // F8 does nothing while minimized
  press(0x08, SC);
  EXPECT_FALSE(viewer.window.minimized);
  EXPECT_EQ(viewer.tick.minimizeCountdown, 1);
  // The whole list is compared, so a window call made by F8 between the two would show.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"minimize", "restore"}));
}

TEST_F(Fixture, DelStopsTheSoundThroughTheLockFile) {
  const uint8_t playing = 1;
  uint32_t done = 0;
  // Written through the viewer's own handle. The seek makes the byte replace the one in the file
  // instead of following it.
  ASSERT_TRUE(viewer.lockFile->seek(0) && viewer.lockFile->write(&playing, 1, done));
  ASSERT_EQ(file("Ovra.flg"), std::string(1, '\1'));
  press(0x2E, SC);
  EXPECT_EQ(file("Ovra.flg"), std::string(1, '\0'));
}

TEST_F(Fixture, FontStepsSaveAndReloadAndTheAlternateWindow) {
  // The viewer has already started, so these bytes do not affect its settings; the save below must
  // replace them.
  files.writeFile("C:\\Ovra\\Ovra.ini", std::string(32, 'x'));
  press(0xDB, SC);
  EXPECT_EQ(viewer.settings.font, "0406");
  EXPECT_EQ(window.calls.size(), 1u);
  press(0xDB, SC);  // the first font already: nothing
  EXPECT_EQ(window.calls.size(), 1u);
  // The steps run 0406, 0512, 0609, so two presses lead from the first font to one past the
  // default.
  press(0xDD, SC);
  press(0xDD, SC);
  EXPECT_EQ(viewer.settings.font, "0609");
  EXPECT_EQ(viewer.screen.geometry.cellWidth, 6);
  press(0x74, SC);  // F5
  const std::string saved = file("Ovra.ini");
  EXPECT_EQ(saved.substr(18, 4), "0609");
  // The words are stored low byte first: D6 01 is x = 470, then y = 0, 4B is 75 columns and 28 is
  // 40 rows.
  EXPECT_EQ(saved.substr(0, 8), std::string("\xD6\x01\0\0\x4B\0\x28\0", 8));

  std::string changed = saved;
  // Byte 4 is the low half of the columns word; its high half is already zero. The change is in
  // the file alone until F3 reads it.
  changed[4] = 60;  // columns
  files.writeFile("C:\\Ovra\\Ovra.ini", changed);
  press(0x72, SC);  // F3
  EXPECT_EQ(viewer.screen.geometry.columns, 60);
  EXPECT_EQ(window.calls.back().substr(0, 12), "place 470,0 ");

  press(0x77, SC);  // F8: the alternate placement of 100 x 40
  EXPECT_EQ(viewer.screen.geometry.columns, 100);
  EXPECT_TRUE(viewer.window.restoreGuard);
  EXPECT_EQ(file("Ovra.ini").substr(4, 2), std::string("\x64\0", 2));
  // The two placements changed places in the file: 100 columns moved to the front, and the 60 in
  // use before went to the alternate's word at byte 12.
  EXPECT_EQ(file("Ovra.ini").substr(12, 2), std::string("\x3C\0", 2));
}

// F9 turns focus redirection on and off (the focus field's "<FR>" and "<OK>"), from ZTree and
// in the viewer alike, and it is saved; 8 and the numeric-pad * turn sliding off and on, and
// turning it off puts the window back to the user's place.
TEST_F(Fixture, FocusRedirectionAndNoSlideToggle) {
  files.writeFile("C:\\Ovra\\Ovra.ini", std::string(32, 'x'));
  fromZtree(platform::kVkF9, keys::kClassCtrlFromZtree);
  EXPECT_TRUE(viewer.settings.focusRedirection);
  press(platform::kVkF9, SC);
  EXPECT_FALSE(viewer.settings.focusRedirection);
  // The two toggles above ended with redirection off, so it is turned on once more for F5 to save
  // as 'M'; the default is 'm'.
  press(platform::kVkF9, SC);
  press(platform::kVkF5, SC);
  EXPECT_EQ(file("Ovra.ini").substr(17, 1), "M");

  ztree::Placement& p = viewer.placement;
  // The slide is set by hand, with the window far from the user's x, to show that the command
  // brings it back.
  p.slid = true;
  p.currentX = 900;
  press('8', SC);
  EXPECT_TRUE(p.noSlide);
  EXPECT_FALSE(p.slid);
  EXPECT_EQ(p.currentX, viewer.settings.x);
  press(platform::kVkMultiply, SC);
  EXPECT_FALSE(p.noSlide);
}

// Each new layout floods the desktop's color as the system reports it then, not as it was at start.
TEST_F(Fixture, ALayoutFloodsTheDesktopColorOfTheMoment) {
  for (int i = 0; i < 30; ++i) TimerTick(viewer, os, window, painters, &executor);  // background built
  window.desktop = 0x00AABBCC;
  press(0xDD, SC);  // a larger font
  // The desktop color and the pixels order their bytes differently: the first and third change
  // places, AABBCC to CCBBAA. No tick has run since the key, so this is the layout's own flood.
  EXPECT_EQ(viewer.screen.frameBuffer.pixels()[0], 0x00CCBBAAu);
}

// While slid aside, the alternate window and a reload of Ovra.ini keep the slide's distance.
TEST_F(Fixture, ALayoutWhileSlidKeepsTheSlideOffset) {
  files.writeFile("C:\\Ovra\\Ovra.ini", std::string(32, 'x'));
  // F5 turns the filler into a real record, which F3 reads back below.
  press(platform::kVkF5, SC);
  ztree::Placement& p = viewer.placement;
  p.slideOffset = 250;
  ztree::slideAside(p, viewer.settings.x);
  press(platform::kVkF8, SC);
  // The offset is added for the window and not stored in the settings: 470 + 250 places it at 720
  // while x stays 470.
  EXPECT_EQ(window.placed[0], viewer.settings.x + 250);
  EXPECT_EQ(p.currentX, viewer.settings.x + 250);
  press(platform::kVkF3, SC);
  EXPECT_EQ(window.placed[0], viewer.settings.x + 250);
  ztree::slideBack(p, viewer.settings.x);
  press(platform::kVkF3, SC);
  EXPECT_EQ(window.placed[0], viewer.settings.x);
}

TEST_F(Fixture, EscapeEndsAutoRefresh) {
  viewer.zbar.followState = ztree::FollowState::AutoRefresh;
  fromZtree(0x0D, keys::kClassAltFromZtree);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  EXPECT_EQ(viewer.screen.redrawFlags, screen::kRedrawEverything);
}

// They change nothing but the Warn page that says so.
TEST_F(Fixture, CommandsNobodyPerformsYetAreAbsentAndSaySo) {
  const struct { uint8_t code; uint8_t cls; } unbuilt[] = {
      {platform::kVkF7, keys::kClassCtrlFromZtree},  // Com mode
      {0x49, keys::kClassCtrlFromZtree},             // COM capture
  };
  for (const auto& u : unbuilt) {
    // The page left by the previous turn is closed first, so that the one found below comes from
    // this command.
    screen::CloseTopPane(viewer.panes, viewer.screen.redrawFlags);
    EXPECT_FALSE(viewer.panes.anyOpen());
    // The executor is called directly because its answer is needed, which the key helpers do not
    // return.
    EXPECT_EQ(executor.execute(u.code, u.cls), keys::Performed::Absent) << int(u.code);
    EXPECT_EQ(viewer.panes.slot(screen::SlotKind::Warning).page,
              &screen::pageRecord(screen::PageId::CommandNotImplemented))
        << int(u.code);
  }
  EXPECT_FALSE(viewer.settings.comMode);
  // A counter-check: a command that exists is not reported as absent.
  EXPECT_EQ(executor.execute('F', keys::kClassCtrlFromZtree), keys::Performed::Acted);
}

TEST_F(Fixture, KeysInZbarRecordsRunInTheTick) {
  uint16_t sequence = 1;
  auto record = [&](uint8_t command, uint8_t code) {
    ztree::ZbarFields fields;
    fields.sequence = sequence++;
    fields.command = command;
    fields.argument = code;
    fields.entryKind = ztree::kEntryDirectory;
    fields.path = "C:\\Ovra\\";
    files.writeFile("C:\\Ovra\\zbar.dat", ztree::writeZbarRecord(fields));
  };
  record(ztree::kCommandCtrlKey, kVkF);
  TimerTick(viewer, os, window, painters);  // a tick without the executor drops the key
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  // The same key as before under a new sequence number. It must run once: had the dropped key been
  // kept, two toggles would end in Following.
  record(ztree::kCommandCtrlKey, kVkF);
  TimerTick(viewer, os, window, painters, &executor);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "'46");
  // The viewer is frozen by now, yet a key in the record still gets through, and the tick that
  // runs it also closes the window.
  record(ztree::kCommandAltKey, kVkF4);
  TimerTick(viewer, os, window, painters, &executor);
  EXPECT_EQ(window.calls.back(), "close");
}

// The commands of the file views, on a text the viewer loaded from a record.
TEST_F(Fixture, ViewCommandsActOnTheShownFile) {
  // Long enough that a page down from row 2 still has somewhere to go.
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  files.writeFile("C:\\Ovra\\notes.txt", text);
  ztree::ZbarFields fields;
  fields.sequence = 7;
  fields.entryKind = ztree::kEntryFile;
  fields.path = "C:\\Ovra\\notes.txt";
  files.writeFile("C:\\Ovra\\zbar.dat", ztree::writeZbarRecord(fields));
  TimerTick(viewer, os, window, painters, &executor);
  ASSERT_EQ(viewer.view.viewType, viewing::ViewType::Ascii);

  // Loading the file may have raised flags of its own; the check of Home needs them cleared.
  viewer.screen.redrawFlags = 0;
  press(0x24, SC);  // Home at the top: nothing moves, nothing is redrawn
  EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0);
  press(0x28, SC);
  press(0x28, SC);
  EXPECT_EQ(viewer.view.topRow, 2u);
  EXPECT_EQ(viewer.screen.redrawFlags, screen::kRedrawEverything);
  press(0x22, SC);  // a page
  EXPECT_GT(viewer.view.topRow, 2u);
  press(0x24, SC);
  EXPECT_EQ(viewer.view.topRow, 0u);
  press(0x44, SC);
  EXPECT_EQ(viewer.view.viewType, viewing::ViewType::Dump);
  press(0x58, SC);
  // One key changes both the shown view and the stored setting, which have to agree.
  EXPECT_TRUE(viewer.view.oemAnsiSwap);
  EXPECT_TRUE(viewer.settings.ansiCharset);
  const int scheme = viewer.settings.scheme;
  press(0x79, SC);  // F10
  EXPECT_NE(viewer.settings.scheme, scheme);
  // The colors in use must follow the setting at once, without a tick.
  EXPECT_EQ(viewer.screen.colors.current, viewer.settings.scheme);
}

}  // namespace
}  // namespace ovra::viewer::shell
