/*
 * Drives a data entry form through its life: open it, tick until it takes the focus, feed it key
 * codes, tick again to learn that it ended, then read the text and close it. One DataEntry value
 * holds the text, the 1-based cursor, the scroll, the insert mode, a pending accent and the past
 * entries, so the history tests reuse one value across openings. typing() brings a form to the
 * point where keys count, and press() and typeText() feed it. The last tests check the drawn cells
 * and the conversion of typed bytes to UTF-8.
 */
#include "viewer/screen/data_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "viewer/screen/floating_accents.h"
#include "viewer/screen/glyph_text.h"

namespace ovra::viewer::screen {
namespace {

// The second field is the capacity in characters, the third the starting text. A bar in that text
// marks the cursor and is not stored: "Qsear,s,y,|," opens as eleven characters with the cursor at
// 11, on the last comma. Without a bar the cursor goes behind the text, so the three characters
// here give 4.
constexpr EntryLook kViewFile{"   View File", 256, "C:\\"};
constexpr EntryLook kSearch{"   Arguments", 128, "Qsear,s,y,|,"};
constexpr EntryLook kOneDigit{"   COMport #", 1, ""};

// Key codes as the key table gives them.
constexpr uint8_t kEnter = 0x0D, kEsc = 0x1B, kBackspace = 0x08, kEnd = 0xC3, kHome = 0xC4,
                  kLeft = 0xC5, kUp = 0xC6, kRight = 0xC7, kDown = 0xC8, kIns = 0xCD, kDel = 0xCE,
                  kF12 = 0xEB, kCtrlTab = 0xEE;

struct Key {
  uint8_t code;
  bool ctrl = false;
};
Key ctrl(uint8_t code) { return {code, true}; }

DataEntry typing(const EntryLook& look, int columns = 75) {
  DataEntry e;
  OpenDataEntry(e, 'V', look, columns);
  // Keys are dropped until the handshake hands over the focus, so the form is ticked up to that
  // step. The loop has no limit: a form that never gives TakeFocus would hang the test.
  while (DataEntryTick(e) != EntryTickStep::TakeFocus) {
  }
  return e;
}

// The middle modifier, Alt, stays false here; the test that needs it calls DataEntryKey directly.
// `ansi` picks the glyph set in which accents combine.
void press(DataEntry& e, const std::vector<Key>& keys, bool ansi = true, bool caps = false) {
  for (const Key& k : keys) DataEntryKey(e, k.code, {k.ctrl, false, caps}, ansi);
}

void typeText(DataEntry& e, const std::string& text) {
  for (char c : text) DataEntryKey(e, uint8_t(c), {}, true);
}

// Reads up to the first zero byte and so shows the stored text, whereas entryText() already stops
// at a control byte.
std::string text(const DataEntry& e) { return reinterpret_cast<const char*>(e.text.data()); }

TEST(DataEntry, OpensWithItsTextCursorAndHandshake) {
  DataEntry e;
  OpenDataEntry(e, 'S', kSearch, 75);
  EXPECT_TRUE(e.open);
  EXPECT_EQ(text(e), "Qsear,s,y,,");
  EXPECT_EQ(e.cursor, 11);
  EXPECT_EQ(e.handshake, kHandshakeOpened);
  // 18 of the columns are not text cells: 75 - 18 = 57. The capacity limits the width too, so the
  // one-digit form below gets a single cell even on 200 columns.
  EXPECT_EQ(e.visibleWidth, 57);
  OpenDataEntry(e, 'V', kViewFile, 75);
  EXPECT_EQ(e.cursor, 4);
  OpenDataEntry(e, 'C', kOneDigit, 200);
  EXPECT_EQ(e.visibleWidth, 1);
}

TEST(DataEntry, HandshakeHandsTheFocusOverThenEndsOnEnterOrCancel) {
  DataEntry e;
  OpenDataEntry(e, 'V', kViewFile, 75);
  typeText(e, "x");  // dropped: the focus is not handed over yet
  std::vector<EntryTickStep> steps;
  for (int i = 0; i < 9; ++i) steps.push_back(DataEntryTick(e));
  // The loop runs one tick past the handover to show that the focus is taken once, not on each
  // later tick.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), EntryTickStep::TakeFocus), 1);
  EXPECT_EQ(steps[7], EntryTickStep::TakeFocus);  // 10 counted down to 3, then typing
  EXPECT_EQ(e.handshake, kHandshakeTyping);
  EXPECT_EQ(text(e), "C:\\");
  EXPECT_TRUE(DataEntryKey(e, kEnter, {}, true).ended);
  EXPECT_EQ(DataEntryTick(e), EntryTickStep::Ended);
  EXPECT_TRUE(entryConfirmed(e));
  typeText(e, "y");  // after the end nothing types
  EXPECT_EQ(entryText(e), "C:\\");
  closeDataEntry(e);
  EXPECT_EQ(DataEntryTick(e), EntryTickStep::Nothing);

  DataEntry cancelled = typing(kViewFile);
  // Ctrl-Enter ends the form just as Enter does, but as a cancel, so the two differ only in
  // entryConfirmed().
  press(cancelled, {ctrl(kEnter)});
  EXPECT_EQ(DataEntryTick(cancelled), EntryTickStep::Ended);
  EXPECT_FALSE(entryConfirmed(cancelled));
  DataEntry escaped = typing(kViewFile);
  press(escaped, {{kEsc}});
  EXPECT_FALSE(entryConfirmed(escaped));
}

struct EditCase {
  const char* name;
  std::vector<Key> keys;
  const char* text;
  // 1-based: 1 is on the first character, length + 1 is behind the last.
  int cursor;
};

TEST(DataEntry, Editing) {
  // Each case starts from the three characters of kViewFile, cursor 4, insert mode. Decimal codes
  // take three digits and keep the low 8 bits: 321 - 256 = 65, which is 'A'. Hexadecimal codes
  // take two digits. A key that cannot continue a code or accent cancels it and is itself lost, so
  // after F12, '0', 'x', 'y' only the 'y' is typed; but a hexadecimal letter in a decimal code is
  // skipped and the code goes on.
  const EditCase cases[] = {
      {"types at the cursor", {{'a'}, {'b'}}, "C:\\ab", 6},
      {"inserts before", {{kHome}, {'x'}}, "xC:\\", 2},
      {"overwrites", {{kIns}, {kHome}, {'x'}}, "x:\\", 2},
      {"backspace", {{kBackspace}}, "C:", 3},
      {"backspace at the start", {{kHome}, {kBackspace}}, "C:\\", 1},
      {"delete", {{kHome}, {kDel}}, ":\\", 1},
      {"delete at the end", {{kDel}}, "C:\\", 4},
      {"left stops at 1", {{kLeft}, {kLeft}, {kLeft}, {kLeft}}, "C:\\", 1},
      {"right only over characters", {{kHome}, {kRight}, {kRight}, {kRight}, {kRight}}, "C:\\", 4},
      {"end", {{kHome}, {kEnd}}, "C:\\", 4},
      {"Ctrl-Tab clears to the end", {{kLeft}, {kLeft}, ctrl(kCtrlTab)}, "C", 2},
      {"Ctrl letters type nothing", {ctrl(0x01), ctrl('a')}, "C:\\", 4},
      {"codes outside the printable range type nothing", {{0x7F}, {0x09}, {0xE5}}, "C:\\", 4},
      {"decimal code", {{kF12}, {'0'}, {'6'}, {'5'}}, "C:\\A", 5},
      {"decimal code below 16 types nothing", {{kF12}, {'0'}, {'1'}, {'0'}}, "C:\\", 4},
      {"decimal code kept to 8 bits", {{kF12}, {'3'}, {'2'}, {'1'}}, "C:\\A", 5},
      {"hexadecimal digits mean nothing in a decimal code", {{kF12}, {'0'}, {'b'}, {'6'}, {'5'}}, "C:\\A", 5},
      {"another key ends a code", {{kF12}, {'0'}, {'x'}, {'y'}}, "C:\\y", 5},
      {"hexadecimal code", {ctrl(kF12), {'4'}, {'1'}}, "C:\\A", 5},
      {"hexadecimal code in capitals", {ctrl(kF12), {'E'}, {'9'}}, "C:\\\xE9", 5},
      {"accent", {ctrl(0xDE), {'e'}}, "C:\\\xE9", 5},
      {"accent that does not combine", {ctrl(0x1E), {'x'}, {'y'}}, "C:\\y", 5},
      {"accent then F12 starts a decimal code", {ctrl(0x00), {kF12}, {'0'}, {'6'}, {'6'}}, "C:\\B", 5},
  };
  for (const EditCase& c : cases) {
    // A new form per case keeps overwrite mode or a half-typed code from leaking into the next
    // one.
    DataEntry e = typing(kViewFile);
    press(e, c.keys);
    EXPECT_EQ(text(e), c.text) << c.name;
    EXPECT_EQ(e.cursor, c.cursor) << c.name;
  }
}

TEST(DataEntry, CapsLockSwapsTheCaseOfLettersAndAccentLetters) {
  DataEntry e = typing(kViewFile);
  press(e, {{'a'}, {'B'}, {'1'}, ctrl(0xBA), {'o'}}, true, true);
  // The digit is unchanged, and the accented 'o' arrives as 0xD6, the capital form, not 0xF6.
  EXPECT_EQ(text(e), "C:\\Ab1\xD6");
}

// Caps Lock swaps the case of what an accent or a code types as well: the letters of the OEM set
// that accents give (^z, 'y) and letters typed by their codes.
TEST(DataEntry, CapsLockAppliesToWhatAccentsAndCodesType) {
  struct Case {
    const char* name;
    std::vector<Key> keys;
    bool ansi;
    const char* text;
  };
  // The swap applies to the character a code yields, not to its digits: 065 means 'A' and types
  // 'a', while 050 means '2' and stays '2'.
  const Case cases[] = {
      {"decimal code of A", {{kF12}, {'0'}, {'6'}, {'5'}}, true, "C:\\a"},
      {"decimal code of a", {{kF12}, {'0'}, {'9'}, {'7'}}, true, "C:\\A"},
      {"hexadecimal code of A", {ctrl(kF12), {'4'}, {'1'}}, true, "C:\\a"},
      {"code of a digit", {{kF12}, {'0'}, {'5'}, {'0'}}, true, "C:\\2"},
      {"OEM ^ with Shift-Z", {ctrl(0x1E), {'Z'}}, false, "C:\\Z"},
      {"OEM ' with Shift-Y", {ctrl(0xDE), {'Y'}}, false, "C:\\Y"},
      {"ANSI ' with e", {ctrl(0xDE), {'e'}}, true, "C:\\\xC9"},
  };
  for (const Case& c : cases) {
    DataEntry e = typing(kViewFile);
    press(e, c.keys, c.ansi, true);
    EXPECT_EQ(text(e), c.text) << c.name;
  }
}

TEST(DataEntry, AccentsFollowTheGlyphSet) {
  struct Case {
    char accent;
    uint8_t letter;
    // Expected result in each glyph set; 0 means that the pair does not combine there.
    uint8_t ansi, oem;
  };
  const Case cases[] = {
      {'@', 'p', 0xA7, 0x15}, {'^', 's', 0x9A, 0x00}, {'\'', 'E', 0xC9, 0x90}, {'`', 'u', 0xF9, 0x97},
      {'~', 'N', 0xD1, 0xA5}, {':', 'y', 0xFF, 0x98}, {',', '?', 0xBF, 0xA8}, {',', 'c', 0xE7, 0x87},
      {'^', 'x', 0x00, 0x00}, {'x', 'a', 0x00, 0x00},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(combineAccent(c.accent, c.letter, true), c.ansi) << c.accent << c.letter;
    EXPECT_EQ(combineAccent(c.accent, c.letter, false), c.oem) << c.accent << c.letter;
  }
  DataEntry e = typing(kViewFile);
  // An accent may yield a byte below 0x20, here 0x15, the OEM section sign, although a plain
  // control code such as 0x09 types nothing.
  press(e, {ctrl(0x00), {'p'}}, false);
  EXPECT_EQ(text(e), "C:\\\x15");
}

TEST(DataEntry, AccentAndCodeEntriesAskForTheAccentsPage) {
  DataEntry e = typing(kViewFile);
  EXPECT_TRUE(DataEntryKey(e, 0xC0, {true}, true).accentsHelp);
  EXPECT_EQ(e.pendingAccent, '~');
  EXPECT_TRUE(DataEntryKey(e, kF12, {}, true).accentsHelp);
  // Starting a code drops the accent that was waiting, so at most one of the two is pending.
  EXPECT_EQ(e.pendingAccent, 0);
  EXPECT_FALSE(DataEntryKey(e, 'a', {}, true).accentsHelp);
}

TEST(DataEntry, FullFormDropsInsertedCharactersAndOverwritesInPlace) {
  DataEntry e = typing(kSearch);
  // Ctrl-Tab clears from the cursor to the end, so Home must come first to empty the whole form.
  press(e, {{kHome}, ctrl(kCtrlTab)});
  typeText(e, std::string(128, 'q'));
  typeText(e, "z");
  EXPECT_EQ(text(e), std::string(128, 'q'));
  press(e, {{kHome}, {kIns}, {'z'}});
  EXPECT_EQ(text(e), "z" + std::string(127, 'q'));
  // With all 128 characters in use End puts the cursor at 129, where even overwrite mode has no
  // place to write, so 'w' is dropped.
  press(e, {{kEnd}, {'w'}});
  EXPECT_EQ(e.cursor, 129);
  EXPECT_EQ(text(e).size(), 128u);

  DataEntry one = typing(kOneDigit);
  typeText(one, "35");
  EXPECT_EQ(text(one), "3");
  EXPECT_EQ(one.cursor, 2);
}

TEST(DataEntry, HistoryKeepsThreeConfirmedEntries) {
  DataEntry e;
  for (const char* typed : {"a", "b", "c", "d"}) {
    e.insert = true;
    OpenDataEntry(e, 'V', kViewFile, 75);
    while (DataEntryTick(e) != EntryTickStep::TakeFocus) {
    }
    typeText(e, typed);
    press(e, {{kEnter}});
    closeDataEntry(e);
  }
  OpenDataEntry(e, 'V', kViewFile, 75);
  while (DataEntryTick(e) != EntryTickStep::TakeFocus) {
  }
  press(e, {{kUp}});
  // Up starts with the newest entry and puts the cursor at 1, which is why the 'x' typed further
  // down lands in front of the text.
  EXPECT_EQ(text(e), "C:\\d");
  EXPECT_EQ(e.cursor, 1);
  press(e, {{kUp}, {kUp}, {kUp}});
  EXPECT_EQ(text(e), "C:\\b");  // the oldest of three; "a" is gone
  press(e, {{kDown}});
  EXPECT_EQ(text(e), "C:\\c");
  press(e, {{'x'}, {kUp}});  // after an edit Up does nothing
  EXPECT_EQ(text(e), "xC:\\c");
  // A confirmed entry that was not edited is not pushed.
  press(e, {{kEsc}});
  closeDataEntry(e);
  OpenDataEntry(e, 'S', kSearch, 75);
  while (DataEntryTick(e) != EntryTickStep::TakeFocus) {
  }
  press(e, {{kEnter}});
  closeDataEntry(e);
  // Slot 0 is the newest entry. It is still the fourth one, since neither the edited text
  // cancelled with Esc nor the unedited one confirmed with Enter was pushed.
  EXPECT_STREQ(reinterpret_cast<const char*>(e.history[0].data()), "C:\\d");
}

// Up and Down walk the three slots, empty ones too: with one entry confirmed, the second and third
// Up show empty texts, and Down comes back to it.
TEST(DataEntry, UpAndDownVisitEmptyHistorySlots) {
  DataEntry e = typing(kViewFile);
  press(e, {{kUp}});
  EXPECT_EQ(text(e), "");  // nothing confirmed yet
  EXPECT_EQ(e.historyPosition, 1);
  // Up has replaced the starting text with the empty slot, so the confirmed entry is "a" alone.
  press(e, {{'a'}, {kEnter}});
  closeDataEntry(e);
  OpenDataEntry(e, 'V', kViewFile, 75);
  while (DataEntryTick(e) != EntryTickStep::TakeFocus) {
  }
  // Positions run from 1, the newest, to 3 and stop at both ends: the fourth Up stays at 3, and
  // the last Down stays at 1.
  const struct {
    uint8_t key;
    const char* text;
    int position;
  } steps[] = {{kUp, "a", 1}, {kUp, "", 2}, {kUp, "", 3}, {kUp, "", 3}, {kDown, "", 2}, {kDown, "a", 1},
               {kDown, "a", 1}};
  for (const auto& step : steps) {
    press(e, {{step.key}});
    EXPECT_EQ(text(e), step.text) << step.position;
    EXPECT_EQ(e.historyPosition, step.position);
    EXPECT_EQ(e.cursor, 1);
  }
}

TEST(DataEntry, HistoryEntryIsCutToAShorterForm) {
  DataEntry e = typing(kViewFile);
  typeText(e, std::string(200, 'p'));
  press(e, {{kEnter}});
  closeDataEntry(e);
  OpenDataEntry(e, 'S', kSearch, 75);
  while (DataEntryTick(e) != EntryTickStep::TakeFocus) {
  }
  press(e, {{kUp}});
  // The entry has 3 + 200 = 203 characters, and the search form holds 128, so 3 + 125 remain.
  EXPECT_EQ(text(e), "C:\\" + std::string(125, 'p'));
  EXPECT_EQ(entryText(e).size(), 128u);
}

TEST(DataEntry, ScrollKeepsTheCursorInsideTheBox) {
  DataEntry e = typing(kViewFile, 50);  // 32 cells
  typeText(e, std::string(253, 'k'));
  EXPECT_EQ(e.cursor, 257);
  // The text is full at 3 + 253 = 256 characters, and the last 32 fill the box: 256 - 32 = 224.
  EXPECT_EQ(e.scroll, 224);
  press(e, {{kHome}});
  EXPECT_EQ(e.scroll, 0);
  for (int i = 0; i < 40; ++i) press(e, {{kRight}});
  // 40 steps from 1 put the cursor at 41, shown in the last of the 32 cells.
  EXPECT_EQ(e.scroll, 41 - 32);
}

TEST(DataEntry, AltF4StillClosesTheViewer) {
  DataEntry e = typing(kViewFile);
  EXPECT_TRUE(DataEntryKey(e, 0xE3, {true, true, false}, true).exitRequest);
  EXPECT_FALSE(DataEntryKey(e, 0xE3, {}, true).exitRequest);
  // F4 as ZTree passes it: with its Alt ("~") it closes, as a Sh/Ctrl key ("^") it does not.
  EXPECT_TRUE(DataEntryKey(e, 0x73, {true, true, false}, true).exitRequest);
  EXPECT_FALSE(DataEntryKey(e, 0x73, {true, false, false}, true).exitRequest);
}

TEST(DataEntry, CompletionTakesTheTextUpToTheFirstControlByte) {
  DataEntry e = typing(kViewFile);
  // Written straight into the buffer at index 1, so only the character before it remains.
  e.text[1] = 0x0F;
  EXPECT_EQ(entryText(e), "C");
}

TEST(DataEntry, DrawsItsBoxPromptAndBlinkingCursor) {
  auto s = testing::laidOutScreen("0512", 50, 12);
  DataEntry e = typing(kViewFile, 50);
  // The two flags are the lit phase of the blink and the ANSI glyph set. The form takes the two
  // lowest rows: borders in columns 0 and 33, with 32 text cells between them, so cursor 4 is
  // column 4.
  drawDataEntry(*s, e, true, false);
  const Cell* top = s->cells.row(10);
  const Cell* bottom = s->cells.row(11);
  EXPECT_EQ(top[0].character, 0xDA);
  EXPECT_EQ(top[33].character, 0xBF);
  EXPECT_EQ(bottom[0].character, 0xB4);
  EXPECT_EQ(std::string(1, char(bottom[1].character)) + char(bottom[2].character) + char(bottom[3].character), "C:\\");
  EXPECT_EQ(bottom[4].attribute, kEntryCursorAttribute);
  EXPECT_EQ(bottom[33].character, 0xC3);
  EXPECT_EQ(bottom[35].character, 0x1A);  // insert mode
  EXPECT_EQ(bottom[37].character, 'V');
  EXPECT_EQ(bottom[1].attribute, kEntryAttribute);
  // A pending accent is shown in the cursor cell in place of the text, with an attribute of its
  // own.
  press(e, {{kIns}, ctrl(0xDE)});
  drawDataEntry(*s, e, true, true);
  EXPECT_EQ(bottom[4].character, '\'');
  EXPECT_EQ(bottom[4].attribute, kEntryAccentCursorAttribute);
  EXPECT_EQ(bottom[1].attribute, kEntryAttribute | kAttributeAnsi);
  // The 'x' does not combine and is lost, so the cursor stays in column 4, where the decimal code
  // then shows its 'd'.
  press(e, {{'x'}, {kF12}});
  drawDataEntry(*s, e, false, true);
  EXPECT_EQ(bottom[35].character, 0x19);  // overwrite mode
  EXPECT_EQ(bottom[4].attribute, kEntryAttribute | kAttributeAnsi);  // the blink's dark phase
  drawDataEntry(*s, e, true, true);
  EXPECT_EQ(bottom[4].character, 'd');
}

// The flag selects the ANSI set, so the same letter comes from different bytes: 0x82 in the OEM
// set, 0xE9 in the ANSI set. Low bytes become the symbols drawn for them, not control characters.
TEST(GlyphText, TypedBytesBecomeTheCharactersTheirGlyphsShow) {
  EXPECT_EQ(glyphTextToUtf8("C:\\a", false), "C:\\a");
  EXPECT_EQ(glyphTextToUtf8("\x82\x15", false), u8"é§");
  EXPECT_EQ(glyphTextToUtf8("\xE9\x80", true), u8"é€");
  EXPECT_EQ(glyphTextToUtf8("\x10", true), u8"►");
}

}  // namespace
}  // namespace ovra::viewer::screen
