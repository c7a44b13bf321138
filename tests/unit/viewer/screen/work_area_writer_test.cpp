/*
 * Feeds byte strings through PutText and reads back the cells to check line breaks, tabs,
 * clipping, scrolling, clearing and hit highlighting. The writer keeps its state in the screen:
 * cursor, current attribute, horizontal offset and hit list carry over from one call to the next.
 * Each test, and each case of the table, therefore starts from a newly laid-out screen and sets
 * the writer's fields before the first write.
 */
#include "viewer/screen/work_area_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::laidOutScreen;
using testing::rowText;

// A 50-column screen has 12 rows, so its work area is rows 3 to 9.
constexpr int kColumns = 50;

// The text may have at most kColumns characters; with a longer one the unsigned subtraction would
// wrap to a huge count.
std::string padded(const std::string& text) {
  return text + std::string(kColumns - text.size(), ' ');
}

// The position is the offset of the text's first byte, on the same scale as the hit positions.
void write(Screen& s, const std::string& text, uint64_t position = 0) {
  PutText(s, reinterpret_cast<const uint8_t*>(text.data()), text.size(), position);
}

TEST(PutChar, LineEndsTabsAndClipping) {
  const std::string fifty(kColumns, '=');
  // Tab stops lie at multiples of 8 in the line, not on the screen: with offset 10 the tab goes
  // from 10 to 16 and X lands in screen column 6. The last screen column is never written, so
  // after 45 letters the tab stops at column 48, X fills it and Y is dropped.
  struct Case {
    const char* what;
    std::string text;
    int horizontalOffset;
    std::vector<std::string> rows;  // from the work area's first row
  } cases[] = {
      {"lone CR starts a new line", "ab\rcd", 0, {"ab", "cd"}},
      {"CR LF makes one line break", "ab\r\ncd", 0, {"ab", "cd", ""}},
      {"LF alone", "ab\ncd", 0, {"ab", "cd"}},
      {"empty line between two LFs", "ab\n\ncd", 0, {"ab", "", "cd"}},
      {"LF CR makes two breaks", "ab\n\rcd", 0, {"ab", "", "cd"}},
      {"tab at column 3 goes to 8", "abc\tX", 0, {"abc     X"}},
      {"tab at column 8 goes to 16", "abcdefgh\tX", 0, {"abcdefgh        X"}},
      {"tab stops at the last writable column",
       std::string(45, 'a') + "\tXY",
       0,
       {std::string(45, 'a') + "   X"}},
      {"long line shows columns - 1 characters", fifty + "Z\nnext", 0, {fifty.substr(1), "next"}},
      {"horizontal offset hides the left columns", "0123456789abc\n0123", 10, {"abc", ""}},
      {"tab counts virtual columns", "0123456789\tX", 10, {"      X"}},
  };
  for (const Case& c : cases) {
    auto s = laidOutScreen("0512", kColumns, 12);
    ASSERT_NE(s, nullptr);
    s->writer.horizontalOffset = c.horizontalOffset;
    write(*s, c.text);
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_EQ(rowText(*s, 3 + int(i)), padded(c.rows[i])) << c.what << ", row " << i;
  }
}

TEST(PutChar, LineFeedOnTheLastRowScrollsTheWorkArea) {
  auto s = laidOutScreen("0512", kColumns, 12);
  ASSERT_NE(s, nullptr);
  for (int r = 0; r < 3; ++r) s->cells.at(r, 0) = {'T', 0x21};
  s->cells.at(10, 0) = {'B', 0x21};
  s->writer.currentAttribute = 0x26;
  write(*s, "1\n2\n3\n4\n5\n6\n7\n8\n9\n");
  const char* expected[] = {"4", "5", "6", "7", "8", "9", ""};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(rowText(*s, 3 + i), padded(expected[i])) << i;
  EXPECT_EQ(s->cells.at(9, 0).attribute, 0x26);  // the freed row
  EXPECT_EQ(s->cells.at(2, 0).character, 'T');   // control lines untouched
  EXPECT_EQ(s->cells.at(10, 0).character, 'B');
  EXPECT_EQ(s->writer.row, 9);
  EXPECT_EQ(s->writer.column, 0);
}

TEST(ClearWorkArea, SpacesInTheAttributeAndCursorHome) {
  auto s = laidOutScreen("0512", kColumns, 12);
  ASSERT_NE(s, nullptr);
  write(*s, "abc\ndef");
  s->cells.at(0, 0) = {'T', 0x21};
  s->redrawFlags = 0;
  ClearWorkArea(*s, 0x26);
  for (int r = 3; r <= 9; ++r) {
    EXPECT_EQ(rowText(*s, r), padded("")) << r;
    // The last column is checked because text does not reach it, while clearing must.
    EXPECT_EQ(s->cells.at(r, kColumns - 1).attribute, 0x26) << r;
  }
  EXPECT_EQ(s->cells.at(0, 0).character, 'T');
  EXPECT_EQ(s->writer.currentAttribute, 0x26);
  EXPECT_EQ(s->redrawFlags, kRedrawEverything);
  // Without the return to the start, this character would follow "def" in row 4.
  write(*s, "x");
  EXPECT_EQ(s->cells.at(3, 0).character, 'x');
}

// Hits at 2, 10 and 16, three bytes long: the covered bytes, the spaces of a covered line end and
// the columns a covered tab skips take the highlight attribute; the ANSI switch adds its bit.
TEST(PutChar, HighlightsHitsWithTheirLineEndsAndTabs) {
  auto s = laidOutScreen("0512", kColumns, 12);
  ASSERT_NE(s, nullptr);
  // The closing maximum value is a position that no byte of the text reaches, so the list still
  // has a next hit after the last real one.
  const uint64_t hits[] = {2, 10, 16, ~uint64_t(0)};
  s->writer.highlighting = true;
  s->writer.hits = hits;
  s->writer.hitCount = 4;
  s->writer.hitLength = 3;
  s->writer.charsetAnsi = true;
  write(*s, "abcdefghijkl\r\nxyz\tQ");
  std::string marks;
  for (int c = 0; c < 14; ++c) marks += s->cells.at(3, c).attribute == 0xA2 ? 'H' : '.';
  // The hit at 10 covers k, l and the CR at position 12, which shows as a highlighted space in
  // column 12. The second row starts at position 14, so the hit at 16 begins with z.
  EXPECT_EQ(marks, "..HHH.....HHH.");
  marks.clear();
  for (int c = 0; c < 10; ++c) marks += s->cells.at(4, c).attribute == 0xA2 ? 'H' : '.';
  EXPECT_EQ(marks, "..HHHHHHH.");  // z, the tab's five columns, Q
  EXPECT_EQ(s->cells.at(4, 0).attribute, 0xA3);
}

}  // namespace
}  // namespace ovra::viewer::screen
