#pragma once
// The CRC field as a user reads it on the bottom line: the record's values drawn by the control
// lines, and the field's 12 cells read back without the rule around them ("" when none is shown).

#include <algorithm>
#include <string>

#include "tests/unit/viewer/screen/screen_fixture.h"
#include "viewer/screen/control_lines.h"
#include "viewer/viewing/selected_file_crc.h"

namespace ovra::viewer::viewing::testing {

inline std::string crcField(const SelectedFileCrc& crc, const FileViewState& view) {
  constexpr int kColumns = 75, kRows = 40;
  screen::ControlLineInputs in;
  showCrcField(crc, view, in);
  const auto s = screen::testing::laidOutScreen("0512", kColumns, kRows);
  screen::drawBottomLines(*s, in);
  std::string text = screen::testing::rowText(*s, kRows - 2).substr(kColumns - 14, 12);
  text.erase(std::remove(text.begin(), text.end(), '\xC4'), text.end());  // the rule
  return text;
}

}  // namespace ovra::viewer::viewing::testing
