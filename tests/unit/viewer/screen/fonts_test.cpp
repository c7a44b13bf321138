/*
 * Checks how font names map to table entries, how the bytes of a font file become glyph rows, and
 * how the screen's font is changed. FontImage builds a font file in memory, which is loaded
 * directly or through a fake file system, often cut short on purpose. The font steps and
 * selectFont() are then checked by the font index and the cell size they leave in the Screen.
 */
#include "viewer/screen/fonts.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"
#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::FontImage;

TEST(FindFont, NamesOfTheTableOnly) {
  EXPECT_EQ(findFont("0406"), 0);
  EXPECT_EQ(findFont("1220"), 7);
  EXPECT_EQ(findFont("0512"), kDefaultFont);
  EXPECT_EQ(findFont("0513"), -1);
  EXPECT_EQ(findFont(""), -1);
}

// Words are little-endian, bottom row first, and bits beyond the font's width are cut off.
TEST(LoadGlyphArea, RowWordsAreCutToTheFontWidth) {
  // Font 0 is 4 pixels wide and keeps the low 4 bits, so 0xFFFF becomes 0x000F; font 7 is 12 wide,
  // so 0x1234 becomes 0x0234.
  FontImage image;
  image.setGlyph(0, 'A', {0xFFFF, 0x0009});
  image.setGlyph(7, 511, {0x1234, 0xF801});
  GlyphArea area;
  loadGlyphArea(area, reinterpret_cast<const uint8_t*>(image.bytes.data()), image.bytes.size());
  EXPECT_EQ(area.glyph(0, 'A')[0], 0x000F);
  EXPECT_EQ(area.glyph(0, 'A')[1], 0x0009);
  EXPECT_EQ(area.glyph(7, 511)[0], 0x0234);
  EXPECT_EQ(area.glyph(7, 511)[1], 0x0801);
}

// The file ends in the middle of glyph 4's second row of the 12 x 20 font: the low byte that is
// there counts, everything after it stays zero.
TEST(LoadGlyphArea, AShortFileLeavesTheRestZero) {
  FontImage image;
  for (int g = 0; g < kGlyphsPerFont; ++g) image.setGlyph(7, g, {0x0F0F, 0x0F0F});
  GlyphArea area;
  // Filled with ones first, so that the zeros found later must come from the loader.
  area.rows.fill(0xFFFF);
  loadGlyphArea(area, reinterpret_cast<const uint8_t*>(image.bytes.data()),
                kFontTable[7].glyphOffset + 4 * 40 + 3);
  EXPECT_EQ(area.glyph(7, 3)[1], 0x0F0F);
  EXPECT_EQ(area.glyph(7, 4)[0], 0x0F0F);
  EXPECT_EQ(area.glyph(7, 4)[1], 0x000F);
  EXPECT_EQ(area.glyph(7, 4)[2], 0);
  EXPECT_EQ(area.glyph(7, 5)[0], 0);
}

TEST(ReadFontFile, MissingFileGivesEmptyGlyphs) {
  platform::FakeFileSystem fs;
  GlyphArea area;
  area.rows.fill(1);
  EXPECT_FALSE(readFontFile(fs, "Ovra.ovf", area));
  // ASSERT stops at the first wrong row instead of reporting each one.
  for (uint16_t row : area.rows) ASSERT_EQ(row, 0);
}

TEST(ReadFontFile, ReadsThePresentBytes) {
  platform::FakeFileSystem fs;
  FontImage image;
  image.setGlyph(5, 'x', {0x81, 0x42});
  // Rows are two bytes, so 12 rows make 24 bytes a glyph, and the 4 extra bytes keep two rows of
  // 'x'. A short file still counts as read.
  fs.writeFile("Ovra.ovf", image.bytes.substr(0, kFontTable[5].glyphOffset + 'x' * 24 + 4));
  GlyphArea area;
  EXPECT_TRUE(readFontFile(fs, "Ovra.ovf", area));
  EXPECT_EQ(area.glyph(5, 'x')[0], 0x81);
  EXPECT_EQ(area.glyph(5, 'x')[1], 0x42);
  EXPECT_EQ(area.glyph(5, 'x')[2], 0);
}

TEST(FontSteps, StopAtBothEndsOfTheTable) {
  Screen s;
  ASSERT_TRUE(selectFont(s, "0406"));
  EXPECT_FALSE(FontSmaller(s));
  EXPECT_EQ(s.font, 0);
  EXPECT_TRUE(FontLarger(s));
  EXPECT_EQ(s.geometry.cellWidth, 5);
  EXPECT_EQ(s.geometry.cellHeight, 12);
  ASSERT_TRUE(selectFont(s, "1220"));
  EXPECT_FALSE(FontLarger(s));
  EXPECT_EQ(s.font, 7);
  EXPECT_TRUE(FontSmaller(s));
  EXPECT_EQ(s.geometry.cellWidth, 10);
}

TEST(SelectFont, UnknownNameSelectsTheDefault) {
  Screen s;
  // Starts from another font, since falling back to the default would not show otherwise.
  selectFont(s, "1220");
  EXPECT_FALSE(selectFont(s, "1111"));
  EXPECT_EQ(s.font, kDefaultFont);
  EXPECT_EQ(s.geometry.cellWidth, 5);
  EXPECT_EQ(s.geometry.cellHeight, 12);
}

}  // namespace
}  // namespace ovra::viewer::screen
