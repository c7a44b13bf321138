#pragma once
// The data entry line: a one-line editor framed on the two bottom rows, opened by the commands
// that need a typed parameter. While it is open plain keys type (no Sh/Ctrl needed), accented
// letters come from floating accents and any character from a decimal or hexadecimal code. A
// handshake countdown, run by the tick, hands the focus to the viewer before typing starts and
// ends the entry after Enter or a cancel; then the form's completion receives the text.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "viewer/screen/screen.h"

namespace ovra::viewer::screen {

constexpr int kEntryMaxLength = 256;
// The text, at most the longest form's length, and its terminator; each history entry the same.
constexpr int kEntryBufferBytes = kEntryMaxLength + 1;
constexpr int kEntryHistoryEntries = 3;
constexpr int kPromptCells = 12;

// The handshake countdown: set at opening, counted down by the tick to the focus handover, held
// while typing, and set by Enter or a cancel for the tick to end the entry.
constexpr int kHandshakeOpened = 10;
constexpr int kHandshakeFocus = 3;
constexpr int kHandshakeTyping = 2;
constexpr int kHandshakeConfirmed = 1;
constexpr int kHandshakeCancelled = 0;

constexpr uint8_t kEntryAttribute = 0x27;
constexpr uint8_t kEntryCursorAttribute = 0x28;
constexpr uint8_t kEntryAccentCursorAttribute = 0x25;

// How a form looks when it opens. In the initial text a '|' marks the cursor's place (without one
// the cursor follows the text).
struct EntryLook {
  std::string_view prompt;  // 12 characters
  int maxLength;            // 1 .. 256
  std::string_view initialText;
};

struct DataEntry {
  bool open = false;
  int handshake = kHandshakeCancelled;
  char form = 0;  // which form is open, for its completion
  std::array<uint8_t, kEntryBufferBytes> text{};  // NUL-terminated
  int maxLength = 0;
  int cursor = 1;  // 1-based, 1 .. length + 1
  int visibleWidth = 0;
  int scroll = 0;  // characters hidden at the left
  std::array<char, kPromptCells> prompt{};
  bool insert = true;
  bool modified = false;
  std::array<std::array<uint8_t, kEntryBufferBytes>, kEntryHistoryEntries> history{};
  int historyPosition = 0;  // 0: none chosen, then 1 to 3
  char pendingAccent = 0;
  int codeDigitsLeft = 0;  // a code entry runs while digits are expected
  bool codeHex = false;
  unsigned codeValue = 0;
  bool redirectionSuspended = false;  // focus redirection is off while the entry is open
  bool savedRedirection = false;      // and comes back as it was
};

// Opens a form: its text and cursor, the handshake at 10, no accent or code pending, the width
// for the screen's columns, the scroll at the cursor.
void OpenDataEntry(DataEntry& entry, char form, const EntryLook& look, int columns);

// A new column count: the visible width follows (the layout calls it while the entry is open).
void fitDataEntry(DataEntry& entry, int columns);

// The modifiers held locally as the key arrived, as the keyboard tracks them.
struct EntryKeyModifiers {
  bool ctrl = false;  // also for the keys ZTree passes, which are Sh/Ctrl keys
  bool alt = false;   // also for ZTree's "~" keys, its Alt keys
  bool capsLock = false;
};

struct EntryKeyResult {
  bool exitRequest = false;   // the close key still closes the viewer
  bool accentsHelp = false;   // an accent or a code entry began: "Floating accents:" may open
  bool ended = false;         // confirmed or cancelled: the panes close
};

// One key (its command code) while the entry is typing; at other times the key is dropped.
EntryKeyResult DataEntryKey(DataEntry& entry, uint8_t code, EntryKeyModifiers modifiers, bool charsetAnsi);

enum class EntryTickStep {
  Nothing,
  TakeFocus,  // suspend focus redirection and bring the viewer to the foreground
  Ended,      // restore focus redirection, close the entry and run the completion once
};
// The tick's focus handover, by the handshake countdown.
EntryTickStep DataEntryTick(DataEntry& entry);

bool entryConfirmed(const DataEntry& entry);
// The text as the completion takes it: up to the first byte below 0x10.
std::string entryText(const DataEntry& entry);
// Closes the entry: the modified flag and the history position are cleared with it.
void closeDataEntry(DataEntry& entry);

// The box over the two bottom rows, with the cursor cell while `cursorShown` (the blink).
void drawDataEntry(Screen& screen, const DataEntry& entry, bool cursorShown, bool charsetAnsi);

}  // namespace ovra::viewer::screen
