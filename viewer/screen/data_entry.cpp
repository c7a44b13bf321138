/*
 * Edits one line of text in a box over the two bottom rows. OpenDataEntry fills the buffer and
 * starts the handshake, DataEntryTick counts it down until the entry takes the focus, and from
 * then on DataEntryKey passes keys to the Ctrl, accent, code or plain handling. Confirming or
 * cancelling stores the outcome in the handshake, and the next tick answers Ended. The caller can
 * read entryText and entryConfirmed before or after closeDataEntry, which leaves the text and the
 * handshake alone. Cursor positions count from 1, while the text buffer is indexed from 0.
 */
#include "viewer/screen/data_entry.h"

#include <algorithm>
#include <cstring>

#include "viewer/screen/floating_accents.h"

namespace ovra::viewer::screen {
namespace {

// Command codes the entry reads (the key table's codes).
constexpr uint8_t kBackspace = 0x08, kEnter = 0x0D, kEscape = 0x1B;
constexpr uint8_t kEnd = 0xC3, kHome = 0xC4, kLeft = 0xC5, kUp = 0xC6, kRight = 0xC7, kDown = 0xC8;
constexpr uint8_t kInsert = 0xCD, kDelete = 0xCE, kF12 = 0xEB, kCtrlTab = 0xEE;
constexpr uint8_t kAltF4 = 0xE3, kF4 = 0x73;  // Alt+F4 from the key table; F4 as ZTree passes it

// The floating accents, by the code a Ctrl key gives.
struct AccentKey {
  uint8_t code;
  char accent;
};
constexpr AccentKey kAccentKeys[] = {{0x00, '@'}, {0xBC, ','}, {0xDE, '\''}, {0xB0, '`'},
                                     {0x1E, '^'}, {0xC0, '~'}, {0xBA, ':'}};

constexpr int kDecimalDigits = 3, kHexDigits = 2;
// entryText ends at the first byte below 0x10, so such a code would cut the text off.
constexpr unsigned kSmallestCode = 0x10;  // smaller codes are dropped

constexpr uint8_t kBoxUpperLeft = 0xDA, kBoxUpperRight = 0xBF, kBoxHorizontal = 0xC4;
constexpr uint8_t kBoxRightTee = 0xB4, kBoxLeftTee = 0xC3;
constexpr uint8_t kInsertMark = 0x1A, kOverwriteMark = 0x19;

// A text that fills the form has no zero within maxLength; find then stops at the end and the
// length is maxLength.
int lengthOf(const DataEntry& e) {
  const auto* begin = e.text.data();
  return int(std::find(begin, begin + e.maxLength, uint8_t(0)) - begin);
}

// scroll is the number of characters hidden on the left. With 20 characters at most and 10
// visible, cursor 21 first gives scroll 11; that would show a cell past the form's length, so it
// drops to 10 and the cursor is drawn in cell 11, on the box's right edge.
void adjustScroll(DataEntry& e) {
  e.cursor = std::clamp(e.cursor, 1, e.maxLength + 1);
  if (e.cursor <= e.scroll) e.scroll = e.cursor - 1;
  if (e.cursor - e.scroll > e.visibleWidth) e.scroll = e.cursor - e.visibleWidth;
  if (e.visibleWidth + e.scroll > e.maxLength) e.scroll = std::max(e.scroll - 1, 0);
}

// Copies a text into the buffer, cut to the form's length, and terminates it.
void setText(DataEntry& e, const uint8_t* text, size_t length) {
  length = std::min(length, size_t(e.maxLength));
  e.text.fill(0);
  std::memcpy(e.text.data(), text, length);
}

bool isLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
uint8_t withCapsLock(uint8_t c, bool capsLock) { return capsLock && isLetter(c) ? uint8_t(c ^ 0x20) : c; }

// Types one character at the cursor: stored over the character there, or inserted before it.
// Caps Lock swaps the case of a letter, whether it was a key's, an accent's or a code's.
void type(DataEntry& e, uint8_t c, bool capsLock) {
  c = withCapsLock(c, capsLock);
  const int length = lengthOf(e);
  if (e.cursor > e.maxLength) return;
  if (e.insert) {
    if (length >= e.maxLength) return;  // the form's length is used up
    // Opens a gap: in "abcd" with the cursor at 2, the 3 bytes "bcd" move one place right. With
    // the cursor just behind the text, 0 bytes move.
    std::memmove(&e.text[size_t(e.cursor)], &e.text[size_t(e.cursor - 1)], size_t(length - e.cursor + 1));
  }
  e.text[size_t(e.cursor - 1)] = c;
  ++e.cursor;
  e.modified = true;
  adjustScroll(e);
}

void startCode(DataEntry& e, bool hex) {
  e.pendingAccent = 0;
  e.codeHex = hex;
  e.codeDigitsLeft = hex ? kHexDigits : kDecimalDigits;
  e.codeValue = 0;
}

int digitValue(uint8_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A digit of a running code entry; any other key ends it.
void codeDigit(DataEntry& e, uint8_t c, bool capsLock) {
  const int digit = digitValue(c);
  if (digit < 0) {
    // The key itself is used up: Escape here ends the code, and a second Escape is needed to
    // cancel the entry.
    e.codeDigitsLeft = 0;
    return;
  }
  if (!e.codeHex && digit > 9) return;  // a hexadecimal digit means nothing in a decimal code
  // Decimal codes wrap at 256: the digits 3, 0, 0 give 3, 30 and 300 & 0xFF = 44, a comma.
  e.codeValue = e.codeHex ? e.codeValue * 16 + unsigned(digit) : (e.codeValue * 10 + unsigned(digit)) & 0xFF;
  if (--e.codeDigitsLeft > 0) return;
  if (e.codeValue >= kSmallestCode) type(e, uint8_t(e.codeValue), capsLock);
}

void pushHistory(DataEntry& e) {
  for (int i = kEntryHistoryEntries - 1; i > 0; --i) e.history[size_t(i)] = e.history[size_t(i - 1)];
  e.history[0].fill(0);
  std::memcpy(e.history[0].data(), e.text.data(), size_t(lengthOf(e)));
}

// Up and Down walk the three history slots while the text is untouched, empty slots (nothing
// confirmed there yet) as well as the others.
void recall(DataEntry& e, int step) {
  // A recalled text does not count as modified, so Up and Down can go on, and Enter does not store
  // it a second time. Position 0 means nothing recalled yet; Down from slot 1 stays there.
  if (e.modified) return;
  const int position = e.historyPosition + step;
  if (position < 1 || position > kEntryHistoryEntries) return;
  const auto& entry = e.history[size_t(position - 1)];
  e.historyPosition = position;
  setText(e, entry.data(), std::strlen(reinterpret_cast<const char*>(entry.data())));
  e.cursor = 1;
  adjustScroll(e);
}

void erase(DataEntry& e, int position) {  // 1-based
  const int length = lengthOf(e);
  if (position < 1 || position > length) return;
  // The zero behind the text moves along and ends the shortened text: deleting position 2 of
  // "abcd" moves 'c', 'd' and the zero.
  std::memmove(&e.text[size_t(position - 1)], &e.text[size_t(position)], size_t(length - position + 1));
  e.modified = true;
}

void end(DataEntry& e, int handshake, EntryKeyResult& result) {
  e.handshake = handshake;
  result.ended = true;
}

// Ctrl held: cancel, clear to the end, a hexadecimal code or a floating accent.
void ctrlKey(DataEntry& e, uint8_t code, EntryKeyResult& result) {
  if (code == kEnter) return end(e, kHandshakeCancelled, result);
  if (code == kCtrlTab) {
    std::fill(e.text.begin() + (e.cursor - 1), e.text.end(), uint8_t(0));
    e.modified = true;
    return;
  }
  if (code == kF12) {
    startCode(e, true);
    result.accentsHelp = true;
    return;
  }
  // A code not in the table does nothing and leaves a pending accent or a running code as it was.
  // A match ends a running code, just as startCode drops a pending accent, so the two never wait
  // at once.
  for (const AccentKey& key : kAccentKeys) {
    if (key.code != code) continue;
    e.codeDigitsLeft = 0;
    e.pendingAccent = key.accent;
    result.accentsHelp = true;
  }
}

void plainKey(DataEntry& e, uint8_t code, bool capsLock, EntryKeyResult& result) {
  switch (code) {
    case kEnter:
      if (e.modified) pushHistory(e);
      return end(e, kHandshakeConfirmed, result);
    case kEscape: return end(e, kHandshakeCancelled, result);
    case kInsert: e.insert = !e.insert; return;
    case kUp: return recall(e, 1);
    case kDown: return recall(e, -1);
    case kF12:
      startCode(e, false);
      result.accentsHelp = true;
      return;
    case kLeft: if (e.cursor > 1) --e.cursor; break;
    case kRight: if (e.cursor <= lengthOf(e) && e.cursor < e.maxLength) ++e.cursor; break;
    case kBackspace:
      if (e.cursor > 1) erase(e, --e.cursor);
      break;
    case kDelete: erase(e, e.cursor); break;
    case kHome: e.cursor = 1; break;
    case kEnd: e.cursor = lengthOf(e) + 1; break;
    default:
      if (code >= 0x20 && code <= 0x7E) type(e, code, capsLock);
      return;
  }
  adjustScroll(e);
}

}  // namespace

void OpenDataEntry(DataEntry& e, char form, const EntryLook& look, int columns) {
  e.open = true;
  e.handshake = kHandshakeOpened;
  e.form = form;
  e.maxLength = std::clamp(look.maxLength, 1, kEntryMaxLength);
  std::string text(look.initialText);
  // The first '|' in the initial text marks the cursor place and is removed: "ab|cd" gives "abcd"
  // with the cursor at 3. Without it the cursor stands behind the text, at most one past the
  // form's length.
  const size_t bar = text.find('|');
  if (bar != std::string::npos) text.erase(bar, 1);
  setText(e, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  e.cursor = int(std::min(bar == std::string::npos ? text.size() : bar, size_t(e.maxLength))) + 1;
  e.prompt.fill(' ');
  std::copy_n(look.prompt.begin(), std::min(look.prompt.size(), e.prompt.size()), e.prompt.begin());
  e.pendingAccent = 0;
  e.codeDigitsLeft = 0;
  e.modified = false;
  // insert and history are left out of the reset, so both carry over from the entry before.
  e.historyPosition = 0;
  e.scroll = 0;
  fitDataEntry(e, columns);
}

void fitDataEntry(DataEntry& e, int columns) {
  // 80 columns give 62 cells, fewer when the form is shorter; a very narrow window still keeps 1.
  e.visibleWidth = std::max(std::min(columns - 18, e.maxLength), 1);
  adjustScroll(e);
}

EntryKeyResult DataEntryKey(DataEntry& e, uint8_t code, EntryKeyModifiers m, bool charsetAnsi) {
  EntryKeyResult result;
  // Keys are dropped until the ticks have brought the handshake to typing, and again once the
  // entry has ended.
  if (!e.open || e.handshake != kHandshakeTyping) return result;
  if (m.alt && (code == kAltF4 || code == kF4)) {
    result.exitRequest = true;
    return result;
  }
  if (m.ctrl) {
    ctrlKey(e, code, result);
  } else if (e.pendingAccent) {
    const char accent = e.pendingAccent;
    // Cleared before the key is looked at, so a key that does not combine is dropped together with
    // the accent.
    e.pendingAccent = 0;
    if (code == kF12) {
      startCode(e, false);
      result.accentsHelp = true;
    } else if (const uint8_t c = combineAccent(accent, withCapsLock(code, m.capsLock), charsetAnsi)) {
      type(e, c, m.capsLock);
    }
  } else if (e.codeDigitsLeft > 0) {
    codeDigit(e, code, m.capsLock);
  } else {
    plainKey(e, code, m.capsLock, result);
  }
  return result;
}

EntryTickStep DataEntryTick(DataEntry& e) {
  if (!e.open || e.handshake == kHandshakeTyping) return EntryTickStep::Nothing;
  if (e.handshake > kHandshakeFocus) {
    --e.handshake;
    return EntryTickStep::Nothing;
  }
  if (e.handshake == kHandshakeFocus) {
    e.handshake = kHandshakeTyping;
    return EntryTickStep::TakeFocus;
  }
  // Comes again at each tick until closeDataEntry clears open.
  return EntryTickStep::Ended;
}

bool entryConfirmed(const DataEntry& e) { return e.handshake == kHandshakeConfirmed; }

std::string entryText(const DataEntry& e) {
  std::string text;
  for (int i = 0; i < e.maxLength && e.text[size_t(i)] >= 0x10; ++i) text += char(e.text[size_t(i)]);
  return text;
}

void closeDataEntry(DataEntry& e) {
  e.open = false;
  e.modified = false;
  e.historyPosition = 0;
  e.pendingAccent = 0;
  e.codeDigitsLeft = 0;
}

void drawDataEntry(Screen& screen, const DataEntry& e, bool cursorShown, bool charsetAnsi) {
  const ScreenGeometry& g = screen.geometry;
  const int w = e.visibleWidth;
  Cell* top = screen.cells.row(g.rows - 2);
  Cell* bottom = screen.cells.row(g.rows - 1);
  const auto put = [&g](Cell* row, int column, uint8_t c, uint8_t attribute) {
    if (column >= 0 && column < g.columns) row[column] = {c, attribute};
  };
  const uint8_t textAttribute = charsetAnsi ? uint8_t(kEntryAttribute | kAttributeAnsi) : kEntryAttribute;
  put(top, 0, kBoxUpperLeft, kEntryAttribute);
  for (int i = 1; i <= w; ++i) put(top, i, kBoxHorizontal, kEntryAttribute);
  put(top, w + 1, kBoxUpperRight, kEntryAttribute);
  put(bottom, 0, kBoxRightTee, kEntryAttribute);
  for (int i = 1; i <= w; ++i) {
    const int index = e.scroll + i - 1;
    const uint8_t c = index < e.maxLength ? e.text[size_t(index)] : 0;
    put(bottom, i, c ? c : ' ', textAttribute);
  }
  put(bottom, w + 1, kBoxLeftTee, kEntryAttribute);
  for (int i = 0; i < kPromptCells; ++i) {
    const uint8_t c = i == 1 ? (e.insert ? kInsertMark : kOverwriteMark) : uint8_t(e.prompt[size_t(i)]);
    put(bottom, w + 2 + i, c, kEntryAttribute);
  }
  if (!cursorShown) return;
  const int column = e.cursor - e.scroll;
  const int index = e.cursor - 1;
  uint8_t c = index < e.maxLength && e.text[size_t(index)] ? e.text[size_t(index)] : ' ';
  uint8_t attribute = kEntryCursorAttribute | (textAttribute & kAttributeAnsi);
  // The cursor shows what the next key will be taken for: the accent itself, 'h' for a hexadecimal
  // or 'd' for a decimal code. The text underneath is unchanged.
  if (e.pendingAccent) {
    c = uint8_t(e.pendingAccent);
    attribute = kEntryAccentCursorAttribute;
  } else if (e.codeDigitsLeft > 0) {
    c = e.codeHex ? 'h' : 'd';
    attribute = kEntryCursorAttribute;
  }
  put(bottom, column, c, attribute);
}

}  // namespace ovra::viewer::screen
