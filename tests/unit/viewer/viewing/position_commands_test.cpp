/*
 * Drives the viewer's scrolling commands on hand-made view states, with no file or window behind
 * them. A command changes the state in place and returns whether it moved; the tests compare both
 * that flag and the resulting row or shift, at the limits as well as in between.
 */
#include <gtest/gtest.h>

#include "viewer/viewing/file_views.h"

namespace ovra::viewer::viewing {
namespace {

// A Hex view of 1,000 rows on a page of 7.
FileViewState hexView(uint32_t topRow) {
  FileViewState s;
  s.nature = FileNature::Dump;
  s.viewType = ViewType::Hex;
  // At 16 bytes a row this makes 1,000 rows, so with 7 on the page the last top row is 1,000 - 7 =
  // 993.
  s.fileSize = 16'000;
  s.pageRows = 7;
  s.topRow = topRow;
  return s;
}

// A page step is 6 of the 7 rows, so one row stays visible, and the wheel moves 3. A step past an
// end is cut short and still counts as a move: 3 - 6 gives 0.
TEST(PositionCommands, MoveTheTopRowAndReportWhetherTheyMoved) {
  struct Case {
    const char* what;
    bool (*command)(FileViewState&);
    uint32_t from, to;
  } cases[] = {
      {"line up at the top", lineUp, 0, 0},          {"line up", lineUp, 5, 4},
      {"line down", lineDown, 5, 6},                 {"line down on the last page", lineDown, 993, 993},
      {"page down", pageDown, 0, 6},                 {"page up", pageUp, 6, 0},
      {"page up near the top", pageUp, 3, 0},        {"10,000 down", tenThousandDown, 0, 993},
      {"10,000 up near the top", tenThousandUp, 500, 0}, {"wheel down", wheelDown, 10, 13},
      {"wheel up", wheelUp, 2, 0},                   {"home", goHome, 500, 0},
      {"home at the top", goHome, 0, 0},             {"end", goEnd, 0, 993},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileViewState s = hexView(c.from);
    EXPECT_EQ(c.command(s), c.from != c.to);
    EXPECT_EQ(s.topRow, c.to);
  }
}

TEST(PositionCommands, PageDownThenPageUpReturns) {
  FileViewState s = hexView(40);
  ASSERT_TRUE(pageDown(s));
  ASSERT_TRUE(pageUp(s));
  EXPECT_EQ(s.topRow, 40u);
}

TEST(PositionCommands, HorizontalShiftOfText) {
  FileViewState s;
  s.nature = FileNature::FixedText;
  s.viewType = ViewType::Ascii;
  s.fixedLineLength = 20;
  EXPECT_FALSE(shiftLeft(s));
  int steps = 0;
  while (shiftRight(s)) ++steps;
  EXPECT_EQ(s.horizontalShift, 110);  // while twice the shift is below 20 + 200
  EXPECT_EQ(steps, 11);
  ASSERT_TRUE(shiftLeft(s));
  EXPECT_EQ(s.horizontalShift, 100);
  // At 100 the Ascii view could still shift, since 200 is below 220, so the refusal comes from the
  // view type.
  s.viewType = ViewType::Hex;
  EXPECT_FALSE(shiftRight(s));
}

TEST(PositionCommands, ScrollBarOnlyWithAThumb) {
  FileViewState s = hexView(0);
  screen::ScrollIndicator none;
  EXPECT_FALSE(scrollTo(s, none, 82, 40));
  const screen::ScrollIndicator bar = screen::computeScrollIndicator(1000, 7, 0, 82);
  ASSERT_TRUE(scrollTo(s, bar, 82, 41));
  EXPECT_EQ(s.topRow, 41u * bar.scale / 100);
  ASSERT_TRUE(scrollTo(s, bar, 82, -5));  // clamped to the top of the track
  EXPECT_EQ(s.topRow, 0u);
}

}  // namespace
}  // namespace ovra::viewer::viewing
