#pragma once
// The 32-byte sticky settings record: the first 32 bytes of Ovra.ini. Integers are little-endian.
//   0..15  window x, y, columns, rows, then the alternate placement (eight 16-bit signed words)
//   16 display mode ('C' Com, else View)   17 focus redirection ('M' on)   18..21 font code
//   22 character set ('o' OEM, else ANSI)  23 color scheme (0x21 + index)   24 Beginners page flag
//   25 reserved                             26..31 baud rate, six decimal digits

#include <array>
#include <cstdint>
#include <string>

#include "common/byte_reader.h"

namespace ovra::viewer::settings {

constexpr size_t kSettingsSize = 32;

struct SettingsRecord {
  std::array<uint8_t, kSettingsSize> bytes{};

  // Words 0 to 7 (the first 16 bytes).
  int16_t word(int index) const { return int16_t(loadLe16(&bytes[size_t(2 * index)])); }
  void setWord(int index, int16_t value) { storeLe16(&bytes[size_t(2 * index)], uint16_t(value)); }
};

// The template used when no Ovra.ini exists (it is not applied; the built-in state is the same).
SettingsRecord defaultSettingsRecord();

// The part of the viewer's live state that the record sets and is refreshed from.
struct SettingsValues {
  int16_t x = 470, y = 0, columns = 75, rows = 40;
  bool comMode = false;
  // A stored 'C' while the COM port commands are not built: the viewer runs in View mode and saves the 'C'
  // back as it was read.
  bool comModeKept = false;
  bool focusRedirection = false;
  std::string font = "0512";
  bool ansiCharset = false;
  int scheme = 0;            // 0..3, the cycling order of the color schemes
  uint32_t baud = 115200;
  bool baudInUse = false;    // a COM port was opened or the speed changed during this run
};

// The record's fields in file order; applying stops at the first one outside its range.
enum class SettingsField {
  X, Y, Columns, Rows, AlternateX, AlternateY, AlternateColumns, AlternateRows,
  DisplayMode, FocusRedirection, Font, Charset, Scheme, Baud,
  All  // every field was accepted
};

// Applies the record onto `live` field by field; returns the first refused field (the fields
// before it stay applied) or All. An unknown font code or baud rate is not a refusal: "0512" or
// "115200" is used and written back into the record.
SettingsField applySettings(SettingsRecord& record, SettingsValues& live);

// Sets bytes 16..23 and 26..31 from the live state; the placements and bytes 24, 25 stay.
void refreshSettings(SettingsRecord& record, const SettingsValues& live);

// The alternate-window command: swaps the placement words 0..3 with 4..7.
void swapPlacements(SettingsRecord& record);

// True for the eight font codes of the font table.
bool isFontCode(const std::string& code);

}  // namespace ovra::viewer::settings
