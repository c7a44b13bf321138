// The data entry line in the running viewer on the fake system: opened by its key, handed the
// focus by the tick, typed into through the key path, and completed: View File shows the typed
// path as if ZTree had highlighted it.

#include <gtest/gtest.h>

#include <filesystem>

#include "deactivated_beginners.h"
#include "platform/fake/fake_desktop.h"
#include "platform/fake/fake_os.h"
#include "platform/virtual_keys.h"
#include "recording_window.h"
#include "viewer/keys/command_executor.h"
#include "viewer/keys/key_input.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/shutdown.h"
#include "viewer/shell/startup.h"
#include "viewer/shell/timer_tick.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/shell/viewer_painters.h"
#include "viewer/ztree/zbar_link.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;

constexpr uint8_t kVkBackslash = 0xDC, kVkSemicolon = 0xBA, kVkPeriod = 0xBE;

class DataEntryLine : public ::testing::Test, public FakeOs {
 protected:
  FakeDesktop desktop;
  Viewer v;
  testing::RecordingWindow window;
  ViewerCommands commands{v, os, self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};
  ViewerPainters painters{v, os};

  void SetUp() override {
    os.desktop = &desktop;
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    std::filesystem::create_directories(files.hostPath("C:\\data"));
    files.writeFile("C:\\data\\notes.txt", "first line\r\nsecond one\r\n");
    testing::writeIniWithoutBeginnersPage(files, "C:\\Ovra\\Ovra.ini");  // the work area alone
    ASSERT_EQ(StartViewer(v, os, self, "C:\\Ovra\\Ovra.exe", 0), std::nullopt);
    v.placement.viewerWindow = 77;
    tick(3);
  }
  void TearDown() override { ShutdownViewer(v, os); }

  void tick(int count) {
    for (int i = 0; i < count; ++i) {
      clock.advance(10);
      TimerTick(v, os, window, painters, &executor);
    }
  }
  void key(uint8_t vk, bool shift = false, bool ctrl = false) {
    auto& redraw = v.screen.redrawFlags;
    if (shift) keys::keyDown(v.keys, redraw, executor, kVkShift, false);
    if (ctrl) keys::keyDown(v.keys, redraw, executor, kVkControl, false);
    keys::keyDown(v.keys, redraw, executor, vk, false);
    keys::keyUp(v.keys, redraw, vk, false);
    if (ctrl) keys::keyUp(v.keys, redraw, kVkControl, false);
    if (shift) keys::keyUp(v.keys, redraw, kVkShift, false);
  }
  // Types plain text as a US keyboard would.
  void type(const std::string& text) {
    for (char c : text) {
      if (c >= 'a' && c <= 'z') key(uint8_t(c - 'a' + 'A'));
      else if (c == '\\') key(kVkBackslash);
      else if (c == '.') key(kVkPeriod);
      else if (c == ':') key(kVkSemicolon, true);
      else key(uint8_t(c));
    }
  }
  void openViewFile() {
    key(kVkBackslash, true, true);  // Sh/Ctrl-\ opens
    ASSERT_TRUE(v.dataEntry.open);
    for (int i = 0; i < 20 && v.dataEntry.handshake != screen::kHandshakeTyping; ++i) tick(1);
  }
  std::string bottomRow() const {
    std::string text;
    const int row = v.screen.geometry.rows - 1;
    for (int c = 0; c < v.screen.geometry.columns; ++c) text += char(v.screen.cells.row(row)[c].character);
    return text;
  }
  std::string workRow(int row) const {
    std::string text;
    for (int c = 0; c < v.screen.geometry.columns - 1; ++c) text += char(v.screen.cells.row(3 + row)[c].character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(DataEntryLine, ViewFileShowsTheTypedPath) {
  openViewFile();
  EXPECT_EQ(desktop.foregroundCalls, std::vector<WindowHandle>{77});  // the viewer takes the focus
  type("data\\notes.txt");
  tick(1);
  EXPECT_NE(bottomRow().find("C:\\data\\notes.txt"), std::string::npos);
  EXPECT_NE(bottomRow().find("View File"), std::string::npos);
  key(kVkReturn);
  tick(3);
  EXPECT_FALSE(v.dataEntry.open);
  EXPECT_EQ(ztree::path(v.zbar), "C:\\data\\notes.txt");
  EXPECT_EQ(workRow(0), "first line");
  EXPECT_EQ(bottomRow().find("View File"), std::string::npos);
}

TEST_F(DataEntryLine, KeysTypeOnlyOnceTheFocusIsHandedOverAndNoCommandRunsMeanwhile) {
  key(kVkBackslash, true, true);
  type("x");  // before the handover: dropped
  key(0x46, true, true);  // Sh/Ctrl-F would freeze: in the entry it is a Ctrl key that types nothing
  EXPECT_EQ(v.zbar.followState, ztree::FollowState::Following);
  for (int i = 0; i < 20 && v.dataEntry.handshake != screen::kHandshakeTyping; ++i) tick(1);
  type("y");
  EXPECT_STREQ(reinterpret_cast<const char*>(v.dataEntry.text.data()), "C:\\y");
}

TEST_F(DataEntryLine, CancelChangesNothingAndFocusRedirectionComesBack) {
  v.settings.focusRedirection = true;
  openViewFile();
  EXPECT_FALSE(v.settings.focusRedirection);  // suspended while typing
  type("data\\notes.txt");
  key(kVkEscape);
  tick(2);
  EXPECT_FALSE(v.dataEntry.open);
  EXPECT_TRUE(v.settings.focusRedirection);
  EXPECT_EQ(ztree::path(v.zbar), "X:\\");
}

TEST_F(DataEntryLine, ClosingWhileTypingKeepsTheSuspendedRedirectionInTheSettings) {
  v.settings.focusRedirection = true;
  openViewFile();
  ShutdownViewer(v, os);
  EXPECT_TRUE(v.settings.focusRedirection);
}

TEST_F(DataEntryLine, AnEntryLongerThanTheBoxAndAnyBytesStayInsideTheWindow) {
  openViewFile();
  for (int i = 0; i < 300; ++i) executor.submit(uint8_t(0x20 + i % 0x5F), 0);
  executor.submit(0xEB, 0);  // F12: a decimal code
  for (uint8_t d : {'2', '5', '5'}) executor.submit(d, 0);
  tick(1);
  EXPECT_EQ(v.dataEntry.cursor, 257);
  EXPECT_EQ(bottomRow().back(), '/');  // the resize corner is still the last cell
  key(kVkReturn);
  tick(3);
  EXPECT_FALSE(v.dataEntry.open);
}

// F12 and the floating accents open "Floating accents:"; confirming or cancelling closes the Note or
// Warn pane and that help pane. After its "Annoy" link the page no longer opens by itself, and a
// help pane the user opened stays after the entry.
TEST_F(DataEntryLine, TheAccentsPageOpensWithAnAccentAndThePanesCloseWithTheEntry) {
  const auto shown = [&](screen::SlotKind slot) {
    const screen::PaneSlot& s = v.panes.slot(slot);
    return s.open ? s.page : nullptr;
  };
  const screen::PageRecord* accents = &screen::pageRecord(screen::PageId::FloatingAccents);
  // F12 with a decimal code for "A", confirmed; Sh/Ctrl-6 (the "^" accent), cancelled by Sh/Ctrl-Enter.
  for (const bool accent : {false, true}) {
    openViewFile();
    openPage(v, screen::PageId::Restriction);
    EXPECT_EQ(shown(screen::SlotKind::Help), nullptr);
    if (accent) executor.submit(0x1E, keys::kClassLocalCtrl);
    else executor.submit(0xEB, 0);
    EXPECT_EQ(shown(screen::SlotKind::Help), accents) << accent;
    if (accent) {
      key(kVkReturn, true, true);
    } else {
      for (uint8_t d : {'0', '6', '5'}) executor.submit(d, 0);
      EXPECT_EQ(shown(screen::SlotKind::Help), accents);
      key(kVkReturn);
    }
    EXPECT_EQ(shown(screen::SlotKind::Help), nullptr) << accent;
    EXPECT_EQ(shown(screen::SlotKind::Warning), nullptr) << accent;
    tick(3);
    EXPECT_FALSE(v.dataEntry.open);
  }

  followPaneTarget(v, executor, screen::PaneTarget::toCommand(screen::PaneCommand::SilenceAccentsPage));
  openViewFile();
  openPage(v, screen::PageId::Colors);
  openPage(v, screen::PageId::Restriction);
  executor.submit(0xEB, 0);
  EXPECT_EQ(shown(screen::SlotKind::Help), &screen::pageRecord(screen::PageId::Colors));
  key(kVkReturn, true, true);
  EXPECT_FALSE(v.dataEntry.handshake == screen::kHandshakeTyping);  // the entry ended
  EXPECT_EQ(shown(screen::SlotKind::Help), &screen::pageRecord(screen::PageId::Colors));
  EXPECT_EQ(shown(screen::SlotKind::Warning), nullptr);
}

}  // namespace
}  // namespace ovra::viewer::shell
