// The viewer following zbar.dat on the fake system: the named file is loaded, drawn into the work
// area, summed for the CRC field and, when large, indexed in the background.

#include <gtest/gtest.h>

#include <cstring>

#include "common/crc32.h"
#include "deactivated_beginners.h"
#include "platform/virtual_keys.h"
#include "tests/unit/soundplayer/wave_builder.h"
#include "viewer/shell/control_line_state.h"
#include "viewer/screen/ztree_colors.h"
#include "viewer/shell/mouse_input.h"
#include "viewer/viewing/file_views.h"
#include "running_viewer.h"

namespace ovra::viewer::shell {
namespace {

using namespace platform;

class FileDisplay : public testing::RunningViewer {
 protected:
  void SetUp() override {
    // The Beginners page was deactivated: the work area shows the file alone.
    testing::writeIniWithoutBeginnersPage(files, "C:\\Ovra\\Ovra.ini");
    start();
  }
  // A work-area row as text, trailing spaces cut.
  std::string workRow(int row) const {
    const auto& area = v.screen.regions[screen::kWorkAreaRegion];
    std::string text;
    for (int c = 0; c < area.columnCount; ++c) text += char(v.screen.cells.row(area.firstRow + row)[area.firstColumn + c].character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(FileDisplay, AShownTextFileIsDrawnAndSummed) {
  const std::string text = "first line\r\nsecond one\r\nthird\r\n";
  files.writeFile("C:\\data\\notes.txt", text);
  show("C:\\data\\notes.txt");
  tick(10);
  EXPECT_EQ(char(v.view.nature), 'A');
  EXPECT_EQ(workRow(0), "first line");
  EXPECT_EQ(workRow(1), "second one");
  EXPECT_EQ(workRow(2), "third");
  EXPECT_EQ(v.view.crcState, viewing::CrcDone);
  EXPECT_EQ(v.crc.crcValue, crc32Update(0, text.data(), text.size()));

  // ZTree waiting ('w') keeps the CRC; any other record drops it, so the field never shows a
  // value for a file ZTree has moved on from.
  const struct { uint8_t command; bool kept; } records[] = {
      {ztree::kCommandWait, true}, {ztree::kCommandHold, false}, {ztree::kCommandYList, false}};
  for (const auto& r : records) {
    show("C:\\data\\notes.txt");
    tick(10);
    ASSERT_EQ(v.view.crcState, viewing::CrcDone);
    show("C:\\data\\other.txt", r.command);
    tick(1);
    EXPECT_EQ(v.view.crcState == viewing::CrcDone, r.kept) << r.command;
  }
}

// The end of indexing, of the CRC pass or of a Y command asks for the working set to be trimmed:
// the tick trims it once for each request.
TEST_F(FileDisplay, EachWorkingSetTrimRequestIsPerformedOnce) {
  files.writeFile("C:\\data\\notes.txt", "first line\r\nsecond one\r\n");
  show("C:\\data\\notes.txt");
  tick(10);
  ASSERT_EQ(v.view.crcState, viewing::CrcDone);
  EXPECT_GE(self.workingSetTrims, 1);
  EXPECT_FALSE(v.view.trimWorkingSetRequested);
  const int trims = self.workingSetTrims;
  tick(5);
  EXPECT_EQ(self.workingSetTrims, trims) << "no request, no trim";
  v.view.trimWorkingSetRequested = true;
  tick(5);
  EXPECT_EQ(self.workingSetTrims, trims + 1);
}

// A page that finds its file changed under the view is not shown and nothing is loaded while
// painting; the next tick reads the file again before it paints.
TEST_F(FileDisplay, AFileChangedUnderTheViewIsReadAgainByTheTickNotByThePainting) {
  std::string text;
  for (int i = 0; text.size() < 1'000'000; ++i) text += "line " + std::to_string(i) + "\n";
  files.writeFile("C:\\data\\log.txt", text);
  show("C:\\data\\log.txt");
  tick(10);
  ASSERT_EQ(char(v.view.nature), 'A');
  const uint32_t lines = v.view.lineCount;
  std::string changed;
  while (changed.size() < text.size()) changed += "changed\n";
  files.writeFile("C:\\data\\log.txt", changed);
  viewing::goEnd(v.view);  // a page beyond the file window: its bytes are read anew
  v.screen.redrawFlags |= screen::kRedrawWorkArea;
  const int shown = window.invalidations;
  tick(1);
  EXPECT_TRUE(v.view.reloadRequested);
  EXPECT_EQ(v.view.lineCount, lines) << "painting loads nothing";
  EXPECT_EQ(window.invalidations, shown) << "the mismatched page is not shown";
  tick(1);
  EXPECT_FALSE(v.view.reloadRequested);
  EXPECT_NE(v.view.lineCount, lines);
  EXPECT_EQ(window.invalidations, shown + 1);
  EXPECT_EQ(workRow(0), "changed");
}

TEST_F(FileDisplay, BinaryContentIsShownInTheStickyDumpView) {
  files.writeFile("C:\\data\\b.bin", std::string("\0\0\0\0\0\0ABC", 9));
  show("C:\\data\\b.bin");
  tick(10);
  EXPECT_EQ(char(v.view.nature), 'D');
  EXPECT_EQ(workRow(0).substr(0, 10), "00000000  ");
}

TEST_F(FileDisplay, ALargeTextIsIndexedInTheBackgroundAndAMissingFileShowsNothing) {
  std::string big;
  for (int i = 0; big.size() < 5'000'000; ++i) big += "line " + std::to_string(i) + "\n";
  files.writeFile("C:\\data\\big.log", big);
  show("C:\\data\\big.log");
  tick(1);
  EXPECT_EQ(char(v.view.nature), 'a');
  EXPECT_TRUE(controlLineInputsOf(v, os).inspecting);  // "Inspecting": it may still turn out Dump
  tick(10);
  EXPECT_EQ(char(v.view.nature), 'A');
  EXPECT_FALSE(controlLineInputsOf(v, os).inspecting);
  EXPECT_EQ(workRow(0), "line 0");

  // The wheel: three lines a step by the sign of the delta, a page with Shift, nothing while the
  // pointer is outside the window; the scroll bar's track sets the first row.
  onMouseWheel(v, -120, false);
  EXPECT_EQ(v.view.topRow, 0u);
  onMouseMove(v, window, 100, 100, false);
  onMouseWheel(v, -60, false);
  EXPECT_EQ(v.view.topRow, 3u);
  onMouseWheel(v, -120, true);
  EXPECT_EQ(v.view.topRow, 3u + v.view.pageRows - 1);
  onMouseWheel(v, 120, false);
  EXPECT_EQ(v.view.topRow, v.view.pageRows - 1);
  tick(1);  // the tick finds the pointer outside the window
  onMouseWheel(v, 120, false);
  EXPECT_EQ(v.view.topRow, v.view.pageRows - 1);
  const auto& g = v.screen.geometry;
  onLeftButtonDown(v, window, g.width - 5, 8 + 3 * g.cellHeight + g.scrollIndicatorHeight);
  tick(1);
  EXPECT_EQ(v.view.topRow, v.view.totalRows - v.view.pageRows);
  onLeftButtonUp(v, window, g.width - 5, 0);
  // Dragging the text: a line for every cell height the pointer travels, the other way round.
  const uint64_t bottom = v.view.topRow;
  onLeftButtonDown(v, window, 100, 200);
  onMouseMove(v, window, 100, 200 + 2 * g.cellHeight + 1, true);
  EXPECT_EQ(v.view.topRow, bottom - 2);
  onMouseMove(v, window, 100, 200 + g.cellHeight, true);
  EXPECT_EQ(v.view.topRow, bottom - 1);
  onLeftButtonUp(v, window, 100, 200);

  show("C:\\data\\gone.txt");
  tick(3);
  EXPECT_EQ(v.view.nature, viewing::FileNature::None);
  EXPECT_EQ(workRow(0), "");
}

// ZTree's colors, read from ztw.ini when ZTree is claimed, become scheme 0's at the next tick, when
// the color file asked for it; the window is laid out anew.
TEST_F(FileDisplay, ZtreeColorsReadAtAClaimAreTakenOnce) {
  v.screen.colors.followZTree = true;
  std::string ini(512, '\0');
  ini.replace(32, 5, "\x1e\x1f\x4a\x70\x2c");
  screen::ColorSchemes expected = v.screen.colors;
  screen::applyZTreeSettings(expected, reinterpret_cast<const uint8_t*>(ini.data()), ini.size());
  const auto same = [](const screen::ColorScheme& a, const screen::ColorScheme& b) {
    return std::memcmp(a.data(), b.data(), sizeof a) == 0;
  };
  ASSERT_FALSE(same(expected.schemes[0], v.screen.colors.schemes[0]));
  std::copy(ini.begin(), ini.end(), v.ztreeClaim.ztreeIni.begin());
  v.ztreeClaim.ztreeIniSize = ini.size();
  v.ztreeClaim.newColors = true;
  tick(1);
  EXPECT_FALSE(v.ztreeClaim.newColors);
  EXPECT_TRUE(same(v.screen.colors.schemes[0], expected.schemes[0]));
  EXPECT_GT(v.screen.backgroundCountdown, 0);  // laid out again
}

// A quick tap of right Ctrl plays the shown file: the tick's sound step copies it into a1.dat and
// starts the player. Right Ctrl held past the tap window plays nothing.
TEST_F(FileDisplay, RightCtrlTapPlaysTheShownFile) {
  FakeKeyState& keyboard = keyState;
  const std::string wave = soundplayer::wave_builder::pcmWave("sound data", 176400);
  files.writeFile("C:\\data\\tone.wav", wave);
  show("C:\\data\\tone.wav");
  tick(1);
  const size_t startsBefore = processes.started().size();
  keyboard.pressed = {kVkRightControl};
  tick(12);
  keyboard.pressed.clear();
  tick(1);
  EXPECT_EQ(processes.started().size(), startsBefore) << "held longer than a tap";
  keyboard.pressed = {kVkRightControl};
  tick(3);
  keyboard.pressed.clear();
  tick(1);
  ASSERT_EQ(processes.started().size(), startsBefore + 1);
  EXPECT_EQ(processes.started().back().request.applicationName, "C:\\Ovra\\Ovsd.exe");
  EXPECT_EQ(files.readFile("C:\\Ovra\\a1.dat"), wave);
  EXPECT_EQ(files.readFile("C:\\Ovra\\Ovra.flg"), std::string(1, '\1'));
}

}  // namespace
}  // namespace ovra::viewer::shell
