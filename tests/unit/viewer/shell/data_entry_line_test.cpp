// The data entry line in the running viewer on the fake system: opened by its key, handed the
// focus by the tick, typed into through the key path, and completed: View File shows the typed
// path as if ZTree had highlighted it.

#include <gtest/gtest.h>

#include "deactivated_beginners.h"
#include "platform/virtual_keys.h"
#include "viewer/keys/key_input.h"
#include "viewer/shell/pane_commands.h"
#include "viewer/shell/viewer_commands.h"
#include "viewer/transform/y_dispatch.h"
#include "viewer/ztree/zbar_link.h"
#include "key_presses.h"
#include "running_viewer.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;

constexpr uint8_t kVkBackslash = 0xDC, kVkSemicolon = 0xBA, kVkPeriod = 0xBE;

class DataEntryLine : public testing::RunningViewer {
 protected:
  ViewerCommands commands{v, os, self, window};
  keys::CommandExecutor executor{commands, v.screen.redrawFlags};

  void SetUp() override {
    files.writeFile("C:\\data\\notes.txt", "first line\r\nsecond one\r\n");
    testing::writeIniWithoutBeginnersPage(files, "C:\\Ovra\\Ovra.ini");  // the work area alone
    ASSERT_NO_FATAL_FAILURE(start("C:\\Ovra\\Ovra.exe"));
    v.placement.viewerWindow = 77;
    tick(3);
  }

  void tick(int count) { RunningViewer::tick(count, &executor); }
  void key(uint8_t vk, uint8_t modifiers = 0) { testing::pressKey(v, executor, vk, modifiers); }
  // Types plain text as a US keyboard would.
  void type(const std::string& text) {
    for (char c : text) {
      if (c >= 'a' && c <= 'z') key(uint8_t(c - 'a' + 'A'));
      else if (c == '\\') key(kVkBackslash);
      else if (c == '.') key(kVkPeriod);
      else if (c == ':') key(kVkSemicolon, keys::kShift);
      else key(uint8_t(c));
    }
  }
  void openViewFile() {
    key(kVkBackslash, keys::kShiftCtrl);  // Sh/Ctrl-\ opens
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
  key(kVkBackslash, keys::kShiftCtrl);
  type("x");  // before the handover: dropped
  key(0x46, keys::kShiftCtrl);  // Sh/Ctrl-F would freeze: in the entry it is a Ctrl key that types nothing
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
      key(kVkReturn, keys::kShiftCtrl);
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
  key(kVkReturn, keys::kShiftCtrl);
  EXPECT_FALSE(v.dataEntry.handshake == screen::kHandshakeTyping);  // the entry ended
  EXPECT_EQ(shown(screen::SlotKind::Help), &screen::pageRecord(screen::PageId::Colors));
  EXPECT_EQ(shown(screen::SlotKind::Warning), nullptr);
}

// The local forms open with their templates and Note pages; the typed command runs on the next
// ticks without polling zbar.dat, and its winding up arms the F3 notice (quiet after a Search) or
// shows the Error pane with the first 48 characters of its message.
class LocalYCommands : public DataEntryLine {
 protected:
  void SetUp() override {
    DataEntryLine::SetUp();
    openViewFile();
    type("data\\notes.txt");
    key(kVkReturn);
    tick(3);
    ASSERT_EQ(ztree::path(v.zbar), "C:\\data\\notes.txt");
  }
  // Opens the form of `letter` (Sh/Ctrl and the letter) and waits for typing.
  void openForm(char letter) {
    key(uint8_t(letter), keys::kShiftCtrl);
    ASSERT_TRUE(v.dataEntry.open) << letter;
    for (int i = 0; i < 20 && v.dataEntry.handshake != screen::kHandshakeTyping; ++i) tick(1);
  }
  // Ticks until the entry has handed its text over and the local command is wound up.
  void runLocalCommand() {
    for (int i = 0; i < 20 && v.dataEntry.open; ++i) tick(1);
    for (int i = 0; i < 20 && v.transform.local.state != transform::LocalState::None; ++i) tick(1);
  }
  std::string entryText() const { return reinterpret_cast<const char*>(v.dataEntry.text.data()); }
  const screen::PaneSlot& warningSlot() const { return v.panes.slot(screen::SlotKind::Warning); }
};

TEST_F(LocalYCommands, FormsOpenWithTheirTemplatesAndNotes) {
  const struct {
    char letter;
    const char* text;
    int cursor;
    screen::PageId note;
  } forms[] = {{'S', "Qsear,s,y,,", 11, screen::PageId::SearchNote},
               {'R', "Qrepl,y,,,", 9, screen::PageId::SearchReplaceNote},
               {'T', "Qsort,a,a2,1,8", 14, screen::PageId::SortNote},
               {'P', "Qspli,a,1200,frac:00:.txt", 9, screen::PageId::SplitNote}};
  for (const auto& form : forms) {
    openForm(form.letter);
    EXPECT_EQ(entryText(), form.text);
    EXPECT_EQ(v.dataEntry.cursor, form.cursor) << form.letter;
    EXPECT_EQ(warningSlot().page, &screen::pageRecord(form.note)) << form.letter;
    key(kVkEscape);
    tick(2);
    EXPECT_FALSE(v.dataEntry.open);
  }
  v.zbar.ztreeWindow = 5;  // a claimed ZTree while the view is frozen: no form
  v.zbar.followState = ztree::FollowState::Frozen;
  key('S', keys::kShiftCtrl);
  EXPECT_FALSE(v.dataEntry.open);
}

TEST_F(LocalYCommands, ASearchShowsItsHitsAndSendsNoF3) {
  files.writeFile("C:\\data\\notes.txt", "beta\r\nalpha beta\r\n");
  openForm('S');
  type("beta");
  key(kVkReturn);
  runLocalCommand();
  EXPECT_EQ(v.transform.hits.count, 2u);
  EXPECT_FALSE(warningSlot().open);  // the Note pane closed with the command
  EXPECT_EQ(v.zbar.noticeCountdown, 1);
  EXPECT_TRUE(v.zbar.noticeQuiet);
}

TEST_F(LocalYCommands, ASortWritesItsResultAndArmsTheF3Notice) {
  files.writeFile("C:\\data\\notes.txt", "b\r\nc\r\na\r\n");
  openForm('T');
  key(kVkReturn);  // Qsort,a,a2,1,8
  runLocalCommand();
  EXPECT_EQ(files.readFile("C:\\data\\notes.txt.srt"), "a\r\nb\r\nc\r\n");
  EXPECT_FALSE(warningSlot().open);
  EXPECT_EQ(v.zbar.noticeCountdown, 1);
  EXPECT_FALSE(v.zbar.noticeQuiet);
  EXPECT_EQ(v.zbar.followState, ztree::FollowState::Following);  // frozen only while it ran
}

TEST_F(LocalYCommands, ARefusalShowsTheErrorPane) {
  openForm('S');
  key(kVkReturn);  // an empty argument
  runLocalCommand();
  ASSERT_TRUE(warningSlot().open);
  const screen::PageRecord& page = *warningSlot().page;
  EXPECT_EQ(page.title, "Local Y command execution:");
  EXPECT_EQ(page.lines, std::vector<std::string>{" Qsear syntax, Ex: Qsear,t,y,argument,"});
  EXPECT_TRUE(v.zbar.noticeQuiet);
  // A longer message shows its first 48 characters.
  key(kVkEscape);
  openForm('P');
  for (int i = 0; i < 30; ++i) key(kVkBack);
  for (char c : std::string("Qcode,e,p %6")) executor.submit(uint8_t(c), 0);  // typed characters
  key(kVkReturn);
  runLocalCommand();
  EXPECT_EQ(warningSlot().page->lines,
            std::vector<std::string>{" " + std::string("Qcode syntax, Ex: Qcode,e,app.exe -switches (no comments)", 48)});
}

// The Search form types the bytes of the glyph set shown, as ZTree's command lines hold them: an
// accented letter from a floating accent finds that letter in an OEM file (OEM glyphs) or an ANSI
// file (ANSI glyphs), in the case and accent modes too, exactly as the same line from ZTree does.
// The typed line becomes the command line of the record in memory, under "Y" and "s".
TEST_F(LocalYCommands, AnAccentedLetterIsSearchedAsTheByteItsGlyphSetShows) {
  const std::string oemFile = "caf\x82 CAF\x90 cafe CAFE\r\n", ansiFile = "caf\xE9 CAF\xC9 cafe CAFE\r\n";
  const struct {
    bool ansi;
    char mode;
    char letter;  // after the accent "'"
    char typed;   // what the glyph set makes of them
    uint32_t hits;
  } cases[] = {{false, 'y', 'e', '\x82', 1}, {false, 'o', 'E', '\x90', 2}, {false, 'O', 'e', '\x82', 4},
               {true, 'y', 'e', '\xE9', 1},  {true, 'a', 'E', '\xC9', 2},  {true, 'A', 'e', '\xE9', 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.mode) + (c.ansi ? " ANSI" : " OEM"));
    files.writeFile("C:\\data\\notes.txt", c.ansi ? ansiFile : oemFile);
    v.view.oemAnsiSwap = c.ansi;
    openForm('S');
    executor.submit(0xC4, 0);                        // Home
    executor.submit(0xEE, keys::kClassLocalCtrl);    // Ctrl-Tab: the template goes
    for (char ch : std::string("Qsear,s,") + c.mode + ",caf") executor.submit(uint8_t(ch), 0);
    executor.submit(0xDE, keys::kClassLocalCtrl);    // Ctrl-': the accent
    executor.submit(uint8_t(c.letter), 0);
    executor.submit(',', 0);
    const std::string line = std::string("Qsear,s,") + c.mode + ",caf" + c.typed + ",\r";
    key(kVkReturn);
    for (int i = 0; i < 20 && v.dataEntry.open; ++i) tick(1);
    EXPECT_EQ(ztree::commandText(v.zbar), line);
    EXPECT_EQ(ztree::command(v.zbar), 'Y');
    EXPECT_EQ(ztree::argument(v.zbar), 's');
    runLocalCommand();
    EXPECT_EQ(v.transform.hits.count, c.hits);

    // The same line from ZTree, once the local command's notice has gone.
    tick(2);
    v.transform.hits.count = 0;
    ztree::ZbarFields fromZtree = onFile("C:\\data\\notes.txt", 'Y');
    fromZtree.sequence = uint16_t(v.zbar.lastSequence + 2);
    fromZtree.argument = 's';
    fromZtree.commandText = line;
    show(fromZtree);
    v.zbar.readOnce = true;
    tick(1);
    for (int i = 0; i < 20 && transform::commandRunning(v.transform); ++i) tick(1);
    EXPECT_EQ(uint8_t(files.readFile(testing::kOwnZbar)[ztree::kStatusOffset]), 't');
    EXPECT_EQ(v.transform.hits.count, c.hits);
  }
}

// A typed line that the record cannot hold beside a long path is not taken: the Error pane says
// so, and zbar.dat stays as it was.
TEST_F(LocalYCommands, ALineTheRecordCannotHoldShowsTheErrorPaneAndWritesNothing) {
  ztree::ZbarFields longPath = onFile("C:\\data\\" + std::string(950, 'p'));
  longPath.sequence = uint16_t(v.zbar.lastSequence + 2);
  const std::string record = show(longPath);
  v.zbar.readOnce = true;
  tick(2);
  ASSERT_EQ(ztree::path(v.zbar), longPath.path);
  openForm('S');
  for (char ch : std::string(100, 'w')) executor.submit(uint8_t(ch), 0);
  key(kVkReturn);
  for (int i = 0; i < 20 && v.dataEntry.open; ++i) tick(1);
  tick(5);
  EXPECT_EQ(v.transform.local.state, transform::LocalState::None);
  ASSERT_TRUE(warningSlot().open);
  EXPECT_EQ(warningSlot().page->title, "Local Y command execution:");
  EXPECT_EQ(files.readFile(testing::kOwnZbar), record);
  EXPECT_EQ(v.zbar.noticeCountdown, 0);
}

}  // namespace
}  // namespace ovra::viewer::shell
