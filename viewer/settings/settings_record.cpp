/*
 * Converts between the 32-byte settings record and the viewer's live values. applySettings checks
 * and copies from record to live, and refreshSettings goes the other way but leaves the placement
 * words alone. Both may change the record, since applying also repairs an unknown font or baud
 * rate in it. swapPlacements works on the record only, so the live placement follows when the
 * record is next applied.
 */
#include "viewer/settings/settings_record.h"

#include <cstring>
#include <iterator>

namespace ovra::viewer::settings {
namespace {

constexpr int kDisplayMode = 16, kFocus = 17, kFont = 18, kCharset = 22, kScheme = 23, kBaud = 26;
constexpr int kFontLength = 4, kBaudDigits = 6;
constexpr uint8_t kSchemeBase = 0x21;

// Accepted placement values: x -1607..1600, y -1499..1200, columns 0..200, rows 0..124.
struct Range {
  int low, high;
};
// Indexed by word number modulo 4, so the current and the alternate placement share the same
// limits.
constexpr Range kPlacementRanges[] = {{-1607, 1600}, {-1499, 1200}, {0, 200}, {0, 124}};
static_assert(std::size(kPlacementRanges) == size_t(SettingsField::AlternateX), "one range for each placement word");

bool inRange(int value, Range r) { return value >= r.low && value <= r.high; }

std::string text(const SettingsRecord& r, int at, int length) {
  return std::string(reinterpret_cast<const char*>(&r.bytes[at]), size_t(length));
}

// Copies without a NUL and without a bounds check: the caller's text has to fit its field. A font
// code of four characters fills bytes 18 to 21 and stops just before the character set.
void putText(SettingsRecord& r, int at, const std::string& s) { std::memcpy(&r.bytes[at], s.data(), s.size()); }

// The six baud digits as a number, or 0 when they are not all digits.
uint32_t baudOf(const SettingsRecord& r) {
  uint32_t baud = 0;
  for (int i = 0; i < kBaudDigits; ++i) {
    const uint8_t c = r.bytes[kBaud + i];
    if (c < '0' || c > '9') return 0;
    baud = baud * 10 + (c - '0');
  }
  return baud;
}

std::string baudDigits(uint32_t baud) {
  std::string digits(kBaudDigits, '0');
  // Fills from the last digit backwards, leaving leading zeros: 9600 becomes "009600". Digits
  // beyond the sixth would be lost, so the caller caps the rate.
  for (int i = kBaudDigits - 1; i >= 0; --i, baud /= 10) digits[size_t(i)] = char('0' + baud % 10);
  return digits;
}

}  // namespace

bool isFontCode(const std::string& code) {
  static const char* const kCodes[] = {"0406", "0512", "0609", "0711", "0808", "0812", "1018", "1220"};
  for (const char* c : kCodes)
    if (code == c) return true;
  return false;
}

SettingsRecord defaultSettingsRecord() {
  SettingsRecord r;
  const int16_t words[8] = {470, 0, 75, 40, 470, 0, 100, 40};
  for (int i = 0; i < 8; ++i) r.setWord(i, words[i]);
  // Sixteen characters, filling bytes 16 to 31 exactly.
  putText(r, kDisplayMode, "VM0512o#--115200");
  return r;
}

SettingsField applySettings(SettingsRecord& record, SettingsValues& live) {
  // The current placement is applied word by word; the alternate one is only checked.
  int16_t* const placement[4] = {&live.x, &live.y, &live.columns, &live.rows};
  for (int i = 0; i < 8; ++i) {
    // The first eight enumerators equal the word numbers. If word 5 holds 1300, it exceeds the
    // limit of 1200 and AlternateY is returned, with the current placement already applied and the
    // later fields not looked at.
    if (!inRange(record.word(i), kPlacementRanges[i % 4])) return SettingsField(i);
    if (i < 4) *placement[i] = record.word(i);
  }

  live.comModeKept = record.bytes[kDisplayMode] == 'C';
  // Any other byte leaves the live setting as it is; it does not switch redirection off.
  if (record.bytes[kFocus] == 'M') live.focusRedirection = true;
  std::string font = text(record, kFont, kFontLength);
  if (!isFontCode(font)) {
    font = "0512";
    putText(record, kFont, font);
  }
  live.font = font;
  live.ansiCharset = record.bytes[kCharset] != 'o';
  const uint8_t scheme = record.bytes[kScheme];
  // Bytes 0x22 to 0x24 select schemes 1 to 3; any other byte leaves the live scheme unchanged.
  if (scheme >= kSchemeBase + 1 && scheme <= kSchemeBase + 3) live.scheme = scheme - kSchemeBase;
  const uint32_t baud = baudOf(record);
  // Text that is not all digits arrives as 0 and is replaced too. So is the "000000" that
  // refreshSettings stores when no port was in use. The live rate keeps its value in these cases.
  if (baud < 110 || baud > 115200) putText(record, kBaud, "115200");
  else live.baud = baud;
  return SettingsField::All;
}

void refreshSettings(SettingsRecord& record, const SettingsValues& live) {
  // A kept 'C' is written back although the viewer runs in View mode, so the stored choice is not
  // lost.
  record.bytes[kDisplayMode] = live.comMode || live.comModeKept ? 'C' : 'V';
  record.bytes[kFocus] = live.focusRedirection ? 'M' : 'm';
  putText(record, kFont, live.font);
  record.bytes[kCharset] = live.ansiCharset ? 'a' : 'o';
  record.bytes[kScheme] = uint8_t(kSchemeBase + live.scheme);
  putText(record, kBaud, live.baudInUse ? baudDigits(live.baud > 115200 ? 115200 : live.baud) : "000000");
}

void swapPlacements(SettingsRecord& record) {
  for (int i = 0; i < 4; ++i) {
    const int16_t w = record.word(i);
    record.setWord(i, record.word(i + 4));
    record.setWord(i + 4, w);
  }
}

}  // namespace ovra::viewer::settings
