/*
 * Checks how layOutGeometry turns a cell size and a requested grid into a window, and how
 * regionsOf splits the result. The counts go in and come out through the same ScreenGeometry: the
 * call replaces columns and rows with the ones it could use, and the pixel sizes match those. A
 * second call on the same object therefore starts from the first one's results, which the tests of
 * lowered rows and of wide mode build on.
 */
#include "viewer/screen/screen_geometry.h"

#include <gtest/gtest.h>

#include "viewer/screen/fonts.h"

namespace ovra::viewer::screen {
namespace {

// The font enters only as its cell size, so a test can switch fonts later by writing cellWidth and
// cellHeight and laying out again.
ScreenGeometry laidOut(int font, int columns, int rows) {
  ScreenGeometry g;
  g.cellWidth = kFontTable[size_t(font)].width;
  g.cellHeight = kFontTable[size_t(font)].height;
  g.columns = columns;
  g.rows = rows;
  layOutGeometry(g);
  return g;
}

TEST(LayOutGeometry, FontsColumnsAndRowsGiveTheWindow) {
  // The window adds 18 pixels to the cells' width and 14 to their height: 75 x 5 + 18 = 393 and 40
  // x 12 + 14 = 494. Where the grid is too large, the rows give way and the columns stay.
  struct Case {
    const char* font;
    int columns, rows;
    int laidColumns, laidRows, width, height;
  } cases[] = {
      {"0512", 75, 40, 75, 40, 393, 494},      // first start
      {"0406", 200, 124, 200, 124, 818, 758},  // smallest font, largest grid
      {"1220", 200, 124, 200, 27, 2418, 554},  // the budget allows 27 rows
      {"1220", 200, 27, 200, 27, 2418, 554},
      {"1220", 200, 26, 200, 26, 2418, 534},
      {"1018", 200, 124, 200, 36, 2018, 662},
      {"1220", 50, 124, 50, 110, 618, 2214},
      {"0812", 139, 124, 139, 99, 1130, 1202},
      // Stored counts below the interactive minimum are laid out at the minimum.
      {"1220", 46, 124, 50, 110, 618, 2214},
      {"0512", 0, 0, 50, 12, 268, 158},
      {"0512", 75, 5, 75, 12, 393, 158},
      {"0512", 250, 200, 200, 110, 1018, 1334},
  };
  for (const Case& c : cases) {
    const ScreenGeometry g = laidOut(findFont(c.font), c.columns, c.rows);
    const std::string what =
        std::string(c.font) + " " + std::to_string(c.columns) + "x" + std::to_string(c.rows);
    EXPECT_EQ(g.columns, c.laidColumns) << what;
    EXPECT_EQ(g.rows, c.laidRows) << what;
    EXPECT_EQ(g.width, c.width) << what;
    EXPECT_EQ(g.height, c.height) << what;
    EXPECT_EQ(g.workAreaRows, c.laidRows - 5) << what;
    // Two pixels less than the work area's height, for example 35 x 12 - 2 = 418 in the first
    // case.
    EXPECT_EQ(g.scrollIndicatorHeight, (c.laidRows - 5) * g.cellHeight - 2) << what;
  }
}

// Whatever the settings record holds, the whole window and its header fit the frame block, and the
// work area keeps at least its minimum rows.
TEST(LayOutGeometry, EveryLayoutFitsThePixelBuffers) {
  for (int font = 0; font < kFontCount; ++font)
    for (int columns = 0; columns <= kMaxColumns; ++columns)
      for (int rows : {0, 12, 60, 124}) {
        const ScreenGeometry g = laidOut(font, columns, rows);
        ASSERT_LE(uint64_t(g.width) * uint64_t(g.height) * 4 + kBitmapHeaderBytes, kFrameBlockBytes)
            << font << " " << columns << " " << rows;
        ASSERT_GE(g.workAreaRows, kMinRows - 5);
      }
}

TEST(LayOutGeometry, LoweredRowsStandForTheNextLayout) {
  ScreenGeometry g = laidOut(findFont("1220"), 200, 124);
  ASSERT_EQ(g.rows, 27);
  g.cellWidth = 10;
  g.cellHeight = 18;
  // Cells of 10 x 18 would allow 36 rows at 200 columns, as the 1018 case above shows, but the
  // request for 124 was overwritten by 27.
  layOutGeometry(g);
  EXPECT_EQ(g.rows, 27);
}

TEST(LayOutGeometry, WideModeFromColumn139AndItsChangeIsReported) {
  ScreenGeometry g = laidOut(0, 138, 40);
  EXPECT_FALSE(g.wideMode);
  g.columns = 139;
  layOutGeometry(g);
  EXPECT_TRUE(g.wideMode);
  EXPECT_TRUE(g.wideModeChanged);
  // The columns are the same as in the call before, so the mode stays on and no change is
  // reported.
  layOutGeometry(g);
  EXPECT_FALSE(g.wideModeChanged);
}

TEST(RegionsOf, ControlLinesAndWorkArea) {
  const ScreenGeometry g = laidOut(1, 75, 40);
  const ScreenRegions r = regionsOf(g);
  // The 40 rows divide without gap or overlap into 0 to 2, 3 to 37 and 38 to 39.
  EXPECT_EQ(r[kTopLinesRegion].firstRow, 0);
  EXPECT_EQ(r[kTopLinesRegion].rowCount, 3);
  EXPECT_EQ(r[kBottomLinesRegion].firstRow, 38);
  EXPECT_EQ(r[kBottomLinesRegion].rowCount, 2);
  EXPECT_EQ(r[kWorkAreaRegion].firstRow, 3);
  EXPECT_EQ(r[kWorkAreaRegion].rowCount, 35);
  EXPECT_EQ(r[kWorkAreaRegion].columnCount, 75);
  EXPECT_EQ(
      r[kTopLinesRegion].redrawBit | r[kBottomLinesRegion].redrawBit | r[kWorkAreaRegion].redrawBit,
      0x83);
}

}  // namespace
}  // namespace ovra::viewer::screen
