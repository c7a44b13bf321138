// Keys pressed in a started viewer on the fake system, and keys passed by ZTree: what the shell's
// commands change, what they hand to the other subsystems, and what reaches a data entry.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/fake/fake_os.h"
#include "viewer/shell/key_input.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/ztree/zbar_record.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;

// Keeps the window calls as text, in order, so that a test can compare the last call or the whole
// list. Repaint requests are left out on purpose: they would push the call under test away from
// the end and upset the counts.
class RecordingWindow : public ViewerWindow {
 public:
  void invalidate() override {}
  void minimize() override { calls.push_back("minimize"); }
  void close() override { calls.push_back("close"); }
  void restore() override { calls.push_back("restore"); }
  void moveTo(int x, int y) override { calls.push_back("move " + std::to_string(x) + "," + std::to_string(y)); }
  void place(int x, int y, int w, int h) override {
    calls.push_back("place " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" +
                    std::to_string(h));
  }
  std::vector<std::string> calls;
};

// Answers for the decision and a log of what the other subsystems were asked to do.
class RecordingTarget : public CommandTarget {
 public:
  char viewType() override { return view; }
  bool dataEntryOpen() override { return entryOpen; }
  bool dataEntryTyping() override { return entryTyping; }
  // The code alone is kept, so the expected lists say nothing about the class a key arrived with.
  void dataEntryKey(uint8_t code, uint8_t commandClass) override { entryKeys.push_back(code); }
  void closeTopOverlay() override { log.push_back("close overlay"); }
  bool openHelpPage(keys::HelpKey) override { log.push_back("help"); return true; }
  bool toggleNoSlide() override { log.push_back("no-slide"); return true; }
  // The returned bool tells the executor whether anything changed. False here lets a test show
  // that a navigation was asked for and still caused no redraw.
  bool navigate(keys::Navigation) override { log.push_back("navigate"); return false; }  // already at the top

  char view = 'A';
  bool entryOpen = false, entryTyping = false;
  std::vector<uint8_t> entryKeys;
  std::vector<std::string> log;
};

constexpr uint8_t kVkF = 0x46;
constexpr uint8_t kVkF4 = 0x73;
constexpr uint8_t kVkLeft = 0x25;
constexpr uint8_t kVkRight = 0x27;

// Every test gets a fresh viewer on its own fake system. The executor is built from the viewer,
// window and target, so it is declared after them; the fake system is a base class and exists
// before any member.
struct Fixture : ::testing::Test, FakeOs {
  Viewer viewer;
  RecordingWindow window;
  RecordingTarget target;
  CommandExecutor executor{viewer, os, self, window, target};
  screen::ScreenPainters painters;

  void SetUp() override {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    // Remote mode follows the own zbar.dat without a ZTree window.
    ASSERT_EQ(StartViewer(viewer, os, self, "C:\\Ovra\\Ovra.exe /rmCC", 0), std::nullopt);
    // Starting up may have asked for redraws. Clearing the flags lets a test attribute what it
    // finds to its own keys.
    viewer.screen.redrawFlags = 0;
  }
  // Presses `vk` with the modifiers held down around it, as the window's messages bring them.
  void press(uint8_t vk, uint8_t modifiers) { pressOn(executor, vk, modifiers); }
  // Modifiers go down before the key and come up after it in reverse order. For Alt-F4 that is Alt
  // down, F4 down, F4 up, Alt up. Shift and Ctrl are released with a false Alt flag because Alt is
  // up by then.
  void pressOn(CommandExecutor& commands, uint8_t vk, uint8_t modifiers) {
    const bool alt = modifiers & keys::kAlt;
    if (modifiers & keys::kShift) keyDown(viewer, commands, kVkShift, alt);
    if (modifiers & keys::kCtrl) keyDown(viewer, commands, kVkControl, alt);
    if (alt) keyDown(viewer, commands, kVkMenu, true);
    keyDown(viewer, commands, vk, alt);
    keyUp(viewer, vk, alt);
    if (alt) keyUp(viewer, kVkMenu, true);
    if (modifiers & keys::kCtrl) keyUp(viewer, kVkControl, false);
    if (modifiers & keys::kShift) keyUp(viewer, kVkShift, false);
  }
  // Goes around keyDown and keyUp, so a modifier that should count as held must be pressed
  // separately. PendingKey takes the class before the code, the reverse of the parameters here.
  void fromZtree(uint8_t code, uint8_t commandClass) {
    submitZtreeKey(viewer, executor, ztree::PendingKey{true, commandClass, code});
  }
  std::string file(const char* name) const { return files.readFile(std::string("C:\\Ovra\\") + name); }
};

constexpr uint8_t SC = keys::kShift | keys::kCtrl;

TEST_F(Fixture, ShCtrlFFreezesAndUnfreezesOtherFCombinationsDoNothing) {
  // The casts give the list one element type: `SC | keys::kAlt` is promoted to int, and the loop
  // could not deduce a type from a mix.
  for (uint8_t modifiers : {uint8_t(0), keys::kShift, keys::kCtrl, uint8_t(SC | keys::kAlt)}) {
    press(kVkF, modifiers);
    EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following) << int(modifiers);
    EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0) << int(modifiers);
  }
  press(kVkF, SC);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_EQ(viewer.screen.redrawFlags, screen::kRedrawEverything);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "^46");
  press(kVkF, SC);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  EXPECT_TRUE(viewer.zbar.readOnce);
}

TEST_F(Fixture, ModifierKeysAreTrackedAndCapsLockChangesNothing) {
  keyDown(viewer, executor, kVkShift, false);
  keyDown(viewer, executor, kVkCapital, false);
  EXPECT_EQ(viewer.keys.modifiers, keys::kShift);
  keyDown(viewer, executor, kVkControl, false);
  keyDown(viewer, executor, kVkMenu, true);
  EXPECT_EQ(viewer.keys.modifiers, keys::kShift | keys::kCtrl | keys::kAlt);
  // Alt is still down when Shift comes up, hence the true flag. Both releases clear just their own
  // bit and leave Ctrl.
  keyUp(viewer, kVkShift, true);
  keyUp(viewer, kVkMenu, true);
  EXPECT_EQ(viewer.keys.modifiers, keys::kCtrl);
  EXPECT_EQ(viewer.keys.lastCode, 0) << "modifier keys are no command codes";
}

TEST_F(Fixture, LockKeysNeverChangeTheColumn) {
  viewer.keys.locks = keys::kCapsLock | keys::kNumLock | keys::kScrollLock;
  press(0x6A, SC);  // numeric-pad * is Sh/Ctrl-8
  EXPECT_EQ(target.log, std::vector<std::string>{"no-slide"});
  EXPECT_EQ(viewer.keys.lastCode, 0x38);
  press(kVkF, SC);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
}

TEST_F(Fixture, ShCtrl2YieldsCodeZeroWhichRunsNothing) {
  press(0x32, SC);
  // The press is still recorded as the last key, with the Ctrl prefix, although no command has
  // code zero.
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "^00");
  EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0);
}

TEST_F(Fixture, AltF4ClosesAtTheEndOfTheTickAndSavesTheSettings) {
  press(kVkF4, SC);
  EXPECT_FALSE(viewer.tick.exitRequested);
  press(kVkF4, keys::kAlt);
  // The key merely sets a request; the window is closed by the tick that follows.
  EXPECT_TRUE(viewer.tick.exitRequested);
  // A local Alt-F4 is recorded under the code E3, whereas the same key passed by ZTree keeps its
  // 73.
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "~E3");
  TimerTick(viewer, os, window, painters);
  EXPECT_EQ(window.calls.back(), "close");
}

TEST_F(Fixture, KeysFromZtreeCarryTheirClass) {
  fromZtree(kVkF, keys::kClassCtrlFromZtree);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "'46");
  // F toggles, so a view that is still frozen shows that the Alt class of F ran nothing.
  fromZtree(kVkF, keys::kClassAltFromZtree);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_FALSE(viewer.tick.exitRequested);
  fromZtree(kVkF4, keys::kClassAltFromZtree);
  EXPECT_TRUE(viewer.tick.exitRequested);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "\"73");
}

TEST_F(Fixture, MoveResizeModeMovesByCellsAndStoresThePlacement) {
  press(0xBF, SC);
  ASSERT_TRUE(viewer.keys.moveResizeMode);
  // The mode is held twice, for the keys and for the screen, and both copies must change together
  // on entering and on leaving.
  EXPECT_TRUE(viewer.screen.mode.moveResizeMode);
  press(kVkF, SC);
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  const int cell = viewer.screen.geometry.cellWidth;
  press(kVkRight, SC);
  // The window starts at x 470, y 0, and an arrow pressed locally moves it by one cell width. The
  // new position goes into the settings record at once, x in word 0 and y in word 1.
  EXPECT_EQ(window.calls.back(), "move " + std::to_string(470 + cell) + ",0");
  EXPECT_EQ(viewer.settingsRecord.word(0), 470 + cell);
  keyDown(viewer, executor, kVkShift, false);  // only Shift held here: a key from ZTree moves one pixel
  fromZtree(0x28, keys::kClassCtrlFromZtree);
  keyUp(viewer, kVkShift, false);
  EXPECT_EQ(viewer.settingsRecord.word(1), 1);
  press(0x0D, SC);
  EXPECT_FALSE(viewer.keys.moveResizeMode);
  EXPECT_FALSE(viewer.screen.mode.moveResizeMode);
}

TEST_F(Fixture, ResizeStepsStayWithinTheirLimits) {
  // Set directly, without the key that enters the mode. The start is 75 columns by 40 rows, so
  // Left gives 74 and Down gives 41, stored in words 2 and 3.
  viewer.keys.moveResizeMode = true;
  const auto& g = viewer.screen.geometry;
  fromZtree(kVkLeft, keys::kClassAltFromZtree);
  EXPECT_EQ(g.columns, 74);
  EXPECT_EQ(viewer.settingsRecord.word(2), 74);
  EXPECT_EQ(window.calls.back(), "place 470,0 " + std::to_string(g.width) + "x" + std::to_string(g.height));
  fromZtree(0x28, keys::kClassAltFromZtree);
  EXPECT_EQ(g.rows, 41);
  EXPECT_EQ(viewer.settingsRecord.word(3), 41);
  // Each case starts exactly on one limit and pushes outwards: columns run from 50 to 200, rows
  // from 12 to 124. The other dimension is kept well inside its range, so a refusal can come from
  // one limit alone.
  const struct { int columns, rows; uint8_t arrow; } limits[] = {
      {50, 40, 0x25}, {200, 40, 0x27}, {75, 12, 0x26}, {75, 124, 0x28},
  };
  for (const auto& l : limits) {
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
  // The process doesn't start at normal priority, so this key finds nothing to change. 0x35
  // switches to normal and 0x34 then switches back.
  press(0x34, SC);
  EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0);
  press(0x35, SC);
  EXPECT_TRUE(self.normalPriority);
  EXPECT_TRUE(viewer.keys.priorityNormal);
  press(0x34, SC);
  EXPECT_FALSE(self.normalPriority);
}

TEST_F(Fixture, BackspaceMinimizesThenRestores) {
  press(0x08, SC);
  EXPECT_TRUE(viewer.window.minimized);
  press(0x77, SC);  // F8 does nothing while minimized
  press(0x08, SC);
  EXPECT_FALSE(viewer.window.minimized);
  EXPECT_EQ(viewer.tick.minimizeCountdown, 1);
  // Comparing the whole list also covers the F8 above: a placement made while minimized would
  // appear between the two calls.
  EXPECT_EQ(window.calls, (std::vector<std::string>{"minimize", "restore"}));
}

TEST_F(Fixture, DelStopsTheSoundThroughTheLockFile) {
  const uint8_t playing = 1;
  uint32_t done = 0;
  ASSERT_TRUE(viewer.lockFile->seek(0) && viewer.lockFile->write(&playing, 1, done));
  // Confirms that the 1 has reached the file. Without this check, a zero after Del would not prove
  // that the key wrote it.
  ASSERT_EQ(file("Ovra.flg"), std::string(1, '\1'));
  press(0x2E, SC);
  EXPECT_EQ(file("Ovra.flg"), std::string(1, '\0'));
}

TEST_F(Fixture, FontStepsSaveAndReloadAndTheAlternateWindow) {
  // Filler that no setting produces, so what is read after F5 must have been written by the
  // viewer.
  files.writeFile("C:\\Ovra\\Ovra.ini", std::string(32, 'x'));
  press(0xDB, SC);
  EXPECT_EQ(viewer.settings.font, "0406");
  EXPECT_EQ(window.calls.size(), 1u);
  press(0xDB, SC);  // the first font already: nothing
  EXPECT_EQ(window.calls.size(), 1u);
  press(0xDD, SC);
  press(0xDD, SC);
  // The start font is the second one: one step down reached "0406", and two steps up from there
  // reach the third. The first two digits are the cell width, 06 here.
  EXPECT_EQ(viewer.settings.font, "0609");
  EXPECT_EQ(viewer.screen.geometry.cellWidth, 6);
  press(0x74, SC);  // F5
  const std::string saved = file("Ovra.ini");
  EXPECT_EQ(saved.substr(18, 4), "0609");
  // Four little-endian words: 0x01D6 is x 470, then y 0, 0x4B is 75 columns and 0x28 is 40 rows.
  // The length is given because the text contains zero bytes and would otherwise end at the first.
  EXPECT_EQ(saved.substr(0, 8), std::string("\xD6\x01\0\0\x4B\0\x28\0", 8));

  std::string changed = saved;
  // Columns are word 2, so their low byte is at offset 4. The high byte is already zero for 75 and
  // stays right for 60.
  changed[4] = 60;  // columns
  files.writeFile("C:\\Ovra\\Ovra.ini", changed);
  press(0x72, SC);  // F3
  EXPECT_EQ(viewer.screen.geometry.columns, 60);
  // Twelve characters cover the call and the position; the size after them depends on the font.
  EXPECT_EQ(window.calls.back().substr(0, 12), "place 470,0 ");

  press(0x77, SC);  // F8: the alternate placement of 100 x 40
  EXPECT_EQ(viewer.screen.geometry.columns, 100);
  EXPECT_TRUE(viewer.window.restoreGuard);
  // F8 exchanges the two placements and writes the file itself, without F5. The 100 columns (0x64)
  // are now in the first placement at offset 4, and the former 60 (0x3C) are in the second at
  // offset 12.
  EXPECT_EQ(file("Ovra.ini").substr(4, 2), std::string("\x64\0", 2));
  EXPECT_EQ(file("Ovra.ini").substr(12, 2), std::string("\x3C\0", 2));
}

TEST_F(Fixture, EscapeClosesOverlaysAndEndsAutoRefresh) {
  viewer.zbar.followState = ztree::FollowState::AutoRefresh;
  // One key does both jobs here: 0x0D with ZTree's Alt class closes the overlay and also takes the
  // view out of AutoRefresh.
  fromZtree(0x0D, keys::kClassAltFromZtree);
  EXPECT_EQ(target.log, std::vector<std::string>{"close overlay"});
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  EXPECT_EQ(viewer.screen.redrawFlags, screen::kRedrawEverything);
}

TEST_F(Fixture, ANavigationThatCannotMoveCausesNoRedraw) {
  press(0x24, SC);  // Home
  // The target was asked, so the missing redraw comes from its false answer and not from a key
  // that was ignored.
  EXPECT_EQ(target.log, std::vector<std::string>{"navigate"});
  EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0);
}

TEST_F(Fixture, ADataEntryTakesTheKeysWhileTyping) {
  target.entryOpen = true;
  press(kVkF, 0);  // still in its focus handover: dropped
  EXPECT_TRUE(target.entryKeys.empty());
  target.entryTyping = true;
  press(kVkF, 0);
  press(kVkF, SC);
  // A plain F arrives as the character it types, 'f', and Sh/Ctrl-F as the code 0x46. The entry
  // takes the second one too, so the view is not frozen.
  EXPECT_EQ(target.entryKeys, (std::vector<uint8_t>{'f', 0x46}));
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Following);
  // From ZTree only Enter and a '~' F4 reach it.
  fromZtree(kVkF, keys::kClassCtrlFromZtree);
  fromZtree(kVkF4, keys::kClassCtrlFromZtree);
  fromZtree(0x0D, keys::kClassCtrlFromZtree);
  fromZtree(kVkF4, keys::kClassAltFromZtree);
  // Of the four keys sent, the F and the F4 of the Ctrl class are dropped.
  EXPECT_EQ(target.entryKeys, (std::vector<uint8_t>{'f', 0x46, 0x0D, kVkF4}));
}

TEST_F(Fixture, WhileTheKeyTraceIsOnLocalKeysRunNothing) {
  press(0x6D, keys::kShift | keys::kAlt);  // arms (the Sh/Alt code of numeric minus runs nothing)
  character(viewer, '-', true);
  press(0x6D, keys::kAlt);
  // The rest of the test means nothing unless the three steps above switched the trace on, so it
  // stops here if they didn't.
  ASSERT_EQ(viewer.keys.trace.state, keys::KeyTrace::On);
  press(0x70, SC);  // Sh/Ctrl-F1
  EXPECT_TRUE(target.log.empty());
  // The key is still translated and recorded as the last key; just its command is held back. The
  // same key from ZTree, further down, does run.
  EXPECT_EQ(viewer.keys.lastCode, 0x70);
  EXPECT_EQ(keys::keyTraceText(viewer.keys.trace).substr(0, 6), std::string(" \x1F" "m6D "));
  EXPECT_NE(keys::keyTraceText(viewer.keys.trace).find(std::string("\x19" "p70 ")), std::string::npos);
  fromZtree(0x70, keys::kClassCtrlFromZtree);
  EXPECT_EQ(target.log, std::vector<std::string>{"help"});
}

TEST_F(Fixture, KeysInZbarRecordsRunInTheTick) {
  uint16_t sequence = 1;
  auto record = [&](uint8_t command, uint8_t code) {
    ztree::ZbarFields fields;
    // The two Ctrl-F records below are alike except for this number, which goes up with each
    // record written.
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
  record(ztree::kCommandCtrlKey, kVkF);
  TimerTick(viewer, os, window, painters, &executor);
  // F toggles, so had the key dropped by the earlier tick been kept and run as well, the view
  // would be back to Following.
  EXPECT_EQ(viewer.zbar.followState, ztree::FollowState::Frozen);
  EXPECT_EQ(keys::lastKeyField(viewer.keys.lastClass, viewer.keys.lastCode), "'46");
  record(ztree::kCommandAltKey, kVkF4);
  TimerTick(viewer, os, window, painters, &executor);
  // A single tick reads the record, runs the key and carries out the close it requested.
  EXPECT_EQ(window.calls.back(), "close");
}

// The commands of the file views, on a text the viewer loaded from a record.
TEST_F(Fixture, ViewCommandsActOnTheShownFile) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  files.writeFile("C:\\Ovra\\notes.txt", text);
  ztree::ZbarFields fields;
  fields.sequence = 7;
  fields.entryKind = ztree::kEntryFile;
  fields.path = "C:\\Ovra\\notes.txt";
  files.writeFile("C:\\Ovra\\zbar.dat", ztree::writeZbarRecord(fields));
  // The real commands replace the recording target, so these keys act on the viewer's own view.
  // They are declared before the executor that refers to them.
  ViewerCommands commands{viewer};
  CommandExecutor real{viewer, os, self, window, commands};
  TimerTick(viewer, os, window, painters, &real);
  ASSERT_EQ(viewer.view.viewType, viewing::ViewType::Ascii);

  // Loading the file has set redraw flags, which would hide whether Home adds any.
  viewer.screen.redrawFlags = 0;
  pressOn(real, 0x24, SC);  // Home at the top: nothing moves, nothing is redrawn
  EXPECT_EQ(viewer.screen.redrawFlags & screen::kRedrawWorkArea, 0);
  pressOn(real, 0x28, SC);
  pressOn(real, 0x28, SC);
  EXPECT_EQ(viewer.view.topRow, 2u);
  EXPECT_EQ(viewer.screen.redrawFlags, screen::kRedrawEverything);
  pressOn(real, 0x22, SC);  // a page
  // The size of a page follows from the window's rows, so the test asks for movement and not for a
  // fixed row.
  EXPECT_GT(viewer.view.topRow, 2u);
  pressOn(real, 0x24, SC);
  EXPECT_EQ(viewer.view.topRow, 0u);
  pressOn(real, 0x44, SC);
  EXPECT_EQ(viewer.view.viewType, viewing::ViewType::Dump);
  pressOn(real, 0x58, SC);
  EXPECT_TRUE(viewer.view.oemAnsiSwap);
  // The choice is written to the settings as well as to the view, so both must agree after the
  // key.
  EXPECT_TRUE(viewer.settings.ansiCharset);
  const int scheme = viewer.settings.scheme;
  pressOn(real, 0x79, SC);  // F10
  EXPECT_NE(viewer.settings.scheme, scheme);
  EXPECT_EQ(viewer.screen.colors.current, viewer.settings.scheme);
}

TEST(LastKeyField, PrefixByClass) {
  // Ctrl-Alt shares the '~' of Alt, so the field does not tell the two apart. Keys from ZTree have
  // quote marks as their prefixes, which keeps them distinct from local ones.
  const struct { uint8_t cls; const char* text; } cases[] = {
      {keys::kClassLocal, " 1B"}, {keys::kClassLocalCtrl, "^1B"}, {keys::kClassLocalAlt, "~1B"}, {keys::kClassLocalCtrlAlt, "~1B"},
      {keys::kClassCtrlFromZtree, "'1B"}, {keys::kClassAltFromZtree, "\"1B"},
  };
  for (const auto& c : cases) EXPECT_EQ(keys::lastKeyField(c.cls, 0x1B), c.text);
  // The prefix depends on the class alone: E3 gets a space here, although a local Alt-F4 shows it
  // as "~E3".
  EXPECT_EQ(keys::lastKeyField(keys::kClassLocal, 0xE3), " E3");
}

}  // namespace
}  // namespace ovra::viewer::shell
