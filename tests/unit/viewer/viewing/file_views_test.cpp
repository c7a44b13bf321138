/*
 * Checks the drawing of file pages as hex, dump and text, together with scrolling, view switching,
 * highlighting of hits and reloading. A test loads a file through the View fixture, changes the
 * state directly or through a navigation call, then calls build(), which draws into the screen's
 * cells. The expectations read those cells back as text or attributes, or look at the state that
 * the build updated. Navigation alone leaves the cells as they were, so a new build has to come
 * before the rows are read again.
 */
#include "viewer/viewing/file_views.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "viewing_fixture.h"

namespace ovra::viewer::viewing {
namespace {

using screen::testing::laidOutScreen;
using screen::testing::rowText;

// A loaded file on a laid-out screen (rows 12: a work area of 7 rows, 12 pixels high each).
struct View : testing::Loader {
  std::unique_ptr<screen::Screen> screen;
  SearchHits hits;

  explicit View(int columns = 80) : screen(laidOutScreen("0512", columns, 12)) {
    applyLayout(state, screen->geometry);
  }
  ViewResult build() { return buildView(state, *screen, files, buffers, hits); }
  // The first `count` work-area rows, trailing spaces removed.
  std::vector<std::string> rows(int count = 7) const {
    // A blank row comes back as an empty string: find_last_not_of returns npos, npos + 1 wraps to
    // 0, and erase(0) removes the whole text.
    std::vector<std::string> out;
    for (int r = 0; r < count; ++r) {
      std::string text = rowText(*screen, screen::kTopControlRows + r);
      text.erase(text.find_last_not_of(' ') + 1);
      out.push_back(text);
    }
    return out;
  }
  uint8_t attributeAt(int row, int column) const {
    return screen->cells.row(screen::kTopControlRows + row)[column].attribute;
  }
  // Changes the screen only and leaves the view state alone, so the next build() has to pick up
  // the new width. A failed ASSERT in here returns from this helper, not from the calling test.
  void relayout(int columns) {
    screen->geometry.columns = columns;
    ASSERT_TRUE(screen::LayoutScreen(*screen, 0));
  }
};

std::string bytesFrom(int first, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += char(first + i);
  return s;
}

TEST(BuildView, HexRowsOfA100ByteFile) {
  View v;
  ASSERT_TRUE(v.loadText("f.bin", bytesFrom(0x20, 100)));  // no line end: Dump, shown as Hex
  ASSERT_EQ(v.build(), ViewResult::Drawn);
  // 100 bytes at 16 a row make 6 full rows and a seventh of 4 bytes, exactly the height of the
  // work area.
  EXPECT_EQ(v.state.totalRows, 7u);
  EXPECT_EQ(v.state.lastRowBytes, 4u);
  const auto rows = v.rows();
  EXPECT_EQ(rows[0], "00000000  20 21 22 23 24 25 26 27 28 29 2A 2B 2C 2D 2E 2F  !\"#$%&'()*+,-./");
  // The offset, two spaces and four hex bytes take 21 columns; 37 spaces lead to column 58, where
  // the characters start on full rows too (10 + 16 x 3).
  EXPECT_EQ(rows[6], "00000060  80 81 82 83" + std::string(37, ' ') + "\x80\x81\x82\x83");
  EXPECT_FALSE(goEnd(v.state));  // everything fits: row 0 stays on top
}

TEST(BuildView, DumpRowsAndTheCutAtTheRight) {
  const std::string bytes = bytesFrom(0x30, 70);
  View wide(80), narrow(60);
  for (View* v : {&wide, &narrow}) {
    v->state.stickyDumpView = ViewType::Dump;
    ASSERT_TRUE(v->loadText("f.bin", bytes));
    v->build();
  }
  EXPECT_EQ(wide.rows(2), (std::vector<std::string>{"00000000  " + bytes.substr(0, 64),
                                                    "00000040  " + bytes.substr(64)}));
  // 60 columns leave 48 for the data part.
  EXPECT_EQ(narrow.rows(1)[0], "00000000  " + bytes.substr(0, 48));
  // The characters would need columns 58 to 73, but at 75 columns drawing ends with column 72,
  // which leaves 15 of the 16.
  View hex(75);
  ASSERT_TRUE(hex.loadText("f.bin", bytesFrom(0x41, 16)));
  hex.build();
  EXPECT_EQ(hex.rows(1)[0].substr(58), "ABCDEFGHIJKLMNO");  // the 16th character is cut
}

TEST(BuildView, TextLines) {
  struct Case {
    const char* what;
    std::string text;
    int shift;
    std::vector<std::string> rows;
  } cases[] = {
      {"tab at column 3 goes to 8", "abc\tX\n", 0, {"abc     X"}},
      {"CR, CR LF and LF end lines", "ab\rcd\r\nef\ngh", 0, {"ab", "cd", "ef", "gh"}},
      {"long line is cut before the last column", std::string(100, 'x') + "\nz\n", 0,
       {std::string(79, 'x'), "z"}},
      {"shifted by 10", "0123456789abcdef\nshort\n", 10, {"abcdef", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    View v;
    ASSERT_TRUE(v.loadText("t.txt", c.text));
    v.state.horizontalShift = c.shift;
    ASSERT_EQ(v.build(), ViewResult::Drawn);

    // Only as many rows as the case lists are compared. A line shorter than the shift must still
    // take up its row, as "short" does with a shift of 10.
    EXPECT_EQ(v.rows(int(c.rows.size())), c.rows);
  }
}

TEST(BuildView, SearchHits) {
  View v;
  ASSERT_TRUE(v.loadText("f.bin", bytesFrom(0x41, 40)));
  // With a length of 4, the hits cover bytes 14 to 17 and 30 to 33, so both cross a 16-byte row
  // end and the second reaches row 2.
  const uint32_t list[] = {14, 30, kHitListEnd};  // the first spans rows 0 and 1
  v.hits = {list, 4, true};
  v.build();
  const uint8_t text = screen::kViewTextAttribute, hit = v.screen->writer.highlightAttribute;
  // Columns 52 and 53 hold the hex digits of byte 14 (10 + 14 x 3). They keep the text attribute
  // because a hit is marked among the characters only.
  for (int column : {52, 53, 58, 58 + 13}) EXPECT_EQ(v.attributeAt(0, column), text) << column;
  for (int column : {58 + 14, 58 + 15}) EXPECT_EQ(v.attributeAt(0, column), hit) << column;
  EXPECT_EQ(v.attributeAt(1, 58), hit);
  EXPECT_EQ(v.attributeAt(1, 59), hit);
  EXPECT_EQ(v.attributeAt(1, 60), text);
  EXPECT_EQ(v.attributeAt(1, 58 + 14), hit);
  EXPECT_EQ(v.attributeAt(2, 58 + 1), hit);
  EXPECT_EQ(v.attributeAt(2, 58 + 2), text);

  // A hit of the leading word boundary covers one byte less from offset 0; a tab shows as hit.
  View t;
  ASSERT_TRUE(t.loadText("t.txt", "ab\tc\n"));
  // The length is 2 here: the first entry marks just "a", the second marks the tab and "c". The
  // tab fills columns 2 to 7, which puts "c" in column 8.
  const uint32_t start[] = {kHitAtFileStart, 2, kHitListEnd};
  t.hits = {start, 2, true};
  t.build();
  EXPECT_EQ(t.attributeAt(0, 0), hit);
  EXPECT_EQ(t.attributeAt(0, 1), text);
  for (int column = 2; column < 8; ++column) EXPECT_EQ(t.attributeAt(0, column), hit) << column;
  EXPECT_EQ(t.attributeAt(0, 8), hit);  // "c"
}

TEST(BuildView, AnsiGlyphsForEveryDrawnCell) {
  View v;
  ASSERT_TRUE(v.loadText("t.txt", "ab\n"));
  toggleOemAnsi(v.state);
  v.build();
  // The ANSI flag is a bit added to the cell's attribute, so the colour stays and the second
  // toggle restores the plain value.
  EXPECT_EQ(v.attributeAt(0, 0), screen::kViewTextAttribute | screen::kAttributeAnsi);
  toggleOemAnsi(v.state);
  v.build();
  EXPECT_EQ(v.attributeAt(0, 0), screen::kViewTextAttribute);
}

TEST(BuildView, ScrollNumbersGoToTheScreen) {
  View v;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  ASSERT_TRUE(v.loadText("t.txt", text));
  v.state.topRow = 50;
  v.build();
  // Track 7 x 12 - 2 = 82 pixels; scale 100 x 100 / 82 = 121.
  EXPECT_EQ(v.screen->scrollIndicator.scale, 121u);
  EXPECT_EQ(v.screen->scrollIndicator.thumb, 5);
  // The three parts fill the track exactly: 41 + 5 + 36 = 82 pixels.
  EXPECT_EQ(v.screen->scrollIndicator.upperTrack, 41);
  EXPECT_EQ(v.screen->scrollIndicator.lowerTrack, 36);
  EXPECT_EQ(v.rows(1)[0], "line 50");
  EXPECT_TRUE(scrollTo(v.state, v.screen->scrollIndicator, 82, 82));
  EXPECT_EQ(v.state.topRow, 93u);  // 82 x 121 / 100 = 99, clamped to the last page
}

TEST(BuildView, WideModeKeepsTheOffsetOnTop) {
  View v(138);
  ASSERT_TRUE(v.loadText("f.bin", std::string(4000, 'q')));
  // Row 10 of 16 bytes starts at offset 160, or A0. With 32 bytes a row the same offset is the
  // start of row 5, so the top row number must change for the offset to stay.
  v.state.topRow = 10;
  v.build();
  EXPECT_EQ(v.state.bytesPerRow, 16u);
  EXPECT_EQ(v.rows(1)[0].substr(0, 8), "000000A0");
  v.relayout(139);
  v.build();
  EXPECT_EQ(v.state.bytesPerRow, 32u);
  EXPECT_EQ(v.rows(1)[0].substr(0, 8), "000000A0");
  // The sum is 10 for the offset, 96 for the hex bytes and 31 of the 32 characters, 137 in all.
  // The file is all "q", so rows() trims nothing from the end.
  EXPECT_EQ(v.rows(1)[0].size(), 10 + 96 + 127 - 96u);  // characters from column 106, cut at 136
  v.relayout(138);
  v.build();
  EXPECT_EQ(v.rows(1)[0].substr(0, 8), "000000A0");
}

TEST(SelectView, SwitchingKeepsTheFilePosition) {
  View v;
  std::string text;
  for (int i = 0; text.size() < 1'000'000; ++i) text += std::string(size_t(i % 50), 'x') + "\n";
  ASSERT_TRUE(v.loadText("big.txt", text));
  v.indexToTheEnd();
  v.state.topRow = 20'000;
  v.build();
  // topOffset is read after the build, which brings it in line with the topRow set by hand.
  const uint32_t lineStart = v.state.topOffset;
  ASSERT_TRUE(selectView(v.state, ViewType::Hex, v.buffers));
  v.build();
  EXPECT_EQ(v.state.topRow, lineStart / 16);
  char offset[9];
  std::snprintf(offset, sizeof offset, "%08X", lineStart / 16 * 16);
  EXPECT_EQ(v.rows(1)[0].substr(0, 8), offset);
  EXPECT_EQ(v.state.stickyDumpView, ViewType::Hex);
  ASSERT_TRUE(selectView(v.state, ViewType::Ascii, v.buffers));
  v.build();
  EXPECT_EQ(v.state.topRow, 20'000u);  // the line starting at the hex row's offset or after it
  EXPECT_FALSE(selectView(v.state, ViewType::Graphic, v.buffers));

  // The cycle of the view-type field.
  const std::vector<ViewType> text3{ViewType::Dump, ViewType::Hex, ViewType::Ascii};
  for (ViewType expected : text3) {
    ASSERT_TRUE(cycleView(v.state, v.buffers));
    EXPECT_EQ(v.state.viewType, expected);
  }
  View dump;
  ASSERT_TRUE(dump.loadText("d.bin", "abc"));
  // Without a line end the file counts as a dump and opens in Hex, so the cycle has two views and
  // leaves Ascii out.
  for (ViewType expected : {ViewType::Dump, ViewType::Hex, ViewType::Dump}) {
    ASSERT_TRUE(cycleView(dump.state, dump.buffers));
    EXPECT_EQ(dump.state.viewType, expected);
  }
  EXPECT_FALSE(selectView(dump.state, ViewType::Ascii, dump.buffers));

  View picture;
  ASSERT_TRUE(picture.loadText("p.gif", "GIF89a"));
  picture.state.nature = FileNature::Graphic;  // as a decoded picture leaves it
  picture.state.viewType = ViewType::Graphic;
  for (ViewType expected : {ViewType::Dump, ViewType::Hex, ViewType::Graphic}) {
    ASSERT_TRUE(cycleView(picture.state, picture.buffers));
    EXPECT_EQ(picture.state.viewType, expected);
  }
}

// A file of 3,000,000 bytes whose every 16-byte row starts with its row number in four bytes.
std::string numberedRows() {
  // The size is a multiple of 16, giving 187,500 whole rows. The numbers are written and read back
  // with memcpy on the same machine, so byte order doesn't matter.
  std::string s(3'000'000, '.');
  for (uint32_t row = 0; row < s.size() / 16; ++row) std::memcpy(&s[row * 16], &row, 4);
  return s;
}

TEST(BuildView, FileWindowFollowsThePageThroughALargeFile) {
  View v;
  ASSERT_TRUE(v.loadText("big.bin", numberedRows()));
  ASSERT_EQ(v.state.viewType, ViewType::Hex);
  ASSERT_TRUE(goEnd(v.state));
  v.build();
  const uint32_t pageStart = v.state.topRow * 16;
  // The page starts at 2,999,888; less 118,390 and rounded down to a row start, the window begins
  // at 2,881,488, which is row 180,093.
  EXPECT_EQ(v.state.windowOffset, (pageStart - 118'390) / 16 * 16);
  EXPECT_EQ(v.state.firstRowInWindow, v.state.windowOffset / 16);
  EXPECT_EQ(v.rows(1)[0].substr(0, 8), "002DC650");  // the last page starts at row 187,500 - 7
  ASSERT_TRUE(lineUp(v.state));
  const uint32_t kept = v.state.windowOffset;
  v.build();
  EXPECT_EQ(v.state.windowOffset, kept);  // inside the zone: no read
  ASSERT_TRUE(tenThousandUp(v.state));
  v.build();  // the page starts before the window: it moves back, 373,130 before the page end
  EXPECT_EQ(v.state.windowOffset, ((v.state.topRow + 7) * 16 - 373'130) / 16 * 16);
  uint32_t shownRow;
  // Subtracting the window's offset turns a file offset into a buffer index. The row number found
  // there proves that the window's bytes really belong to the offset the state claims.
  std::memcpy(&shownRow, &v.buffers.fileWindow[v.state.topRow * 16 - v.state.windowOffset], 4);
  EXPECT_EQ(shownRow, v.state.topRow);
  ASSERT_TRUE(goHome(v.state));
  v.build();
  EXPECT_EQ(v.state.windowOffset, 0u);
}

TEST(BuildView, ChangedFileIsReloadedInsteadOfShowingAMismatch) {
  View v;
  std::string before, after;
  for (int i = 0; i < 60'000; ++i) before += "line " + std::to_string(i) + "\n";
  for (int i = 0; i < 60'000; ++i) after += "changed " + std::to_string(i) + "\n";
  ASSERT_TRUE(v.loadText("log.txt", before));
  v.indexToTheEnd();
  v.files.writeFile("log.txt", after);
  ASSERT_TRUE(goEnd(v.state));
  EXPECT_EQ(v.build(), ViewResult::ReloadNeeded);
  EXPECT_TRUE(v.state.reloadRequested);
  ASSERT_TRUE(reloadSelectedFile(v.state, v.files, v.buffers, v.context));
  v.indexToTheEnd();
  EXPECT_EQ(v.state.topRow, 60'000u - 7);  // the reload keeps the position
  EXPECT_EQ(v.build(), ViewResult::Drawn);
  EXPECT_EQ(v.rows()[6], "changed 59999");
}

TEST(NextMatch, MovesToTheRowOfTheNextHitBelowThePage) {
  View v;
  std::string text;
  for (int i = 0; i < 100; ++i) text += "line " + std::to_string(i) + "\n";
  ASSERT_TRUE(v.loadText("t.txt", text));
  const uint32_t hitOffset = uint32_t(text.find("line 42")) + 2;
  const uint32_t list[] = {0, hitOffset, kHitListEnd};
  v.hits = {list, 3, true};
  v.build();
  // The hit at offset 0 is on the page just drawn, rows 0 to 6, and is passed over because the
  // search begins below that page.
  ASSERT_TRUE(nextMatch(v.state, v.hits, v.buffers));
  EXPECT_EQ(v.state.topRow, 42u);
  v.build();
  EXPECT_FALSE(nextMatch(v.state, v.hits, v.buffers));  // no hit below this page

  v.state.viewType = ViewType::Hex;
  v.state.topRow = 0;
  // Draws the first Hex page, bytes 0 to 111, so that the search starts from there and finds the
  // hit at 328 again.
  v.build();
  ASSERT_TRUE(nextMatch(v.state, v.hits, v.buffers));
  EXPECT_EQ(v.state.topRow, hitOffset / 16);
}

}  // namespace
}  // namespace ovra::viewer::viewing
