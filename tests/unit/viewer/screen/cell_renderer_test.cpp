#include "viewer/screen/cell_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace ovra::viewer::screen {
namespace {

using testing::FontImage;
using testing::laidOutScreen;
using testing::pixelAt;

constexpr uint32_t kUnder = 0xFF123456;  // the background under the cells
constexpr uint32_t kOld = 0xFFEEEEEE;    // what the frame held before
constexpr uint32_t kInk = 0xFFAA0000;
constexpr uint32_t kPaper = 0xFF00BB00;

// Paints the cell at (row, column) and, when `withNeighbour`, a transparent space right of it,
// over a background of kUnder into a frame of kOld.
void paintOne(Screen& s, int row, int column, Cell cell, bool withNeighbour = true) {
  const PixelSurface frame = s.frameBuffer.surface(s.geometry);
  const PixelSurface background = s.backgroundBuffer.surface(s.geometry);
  std::fill_n(frame.pixels, size_t(frame.width) * size_t(frame.height), kOld);
  std::fill_n(background.pixels, size_t(frame.width) * size_t(frame.height), kUnder);
  s.cells.at(row, column) = cell;
  if (withNeighbour) s.cells.at(row, column + 1) = {' ', 0x2B};  // entry 11: transparent
  paintCells(frame, background, s.geometry,
             {column, withNeighbour ? 2 : 1, row, 1, kRedrawWorkArea}, s.cells, s.glyphs, s.font,
             s.colors.active());
}

// The glyph rows of 'A' in the 4 x 6 font, bottom row first, and the picture they make, top row
// first, with '#' for set pixels.
const char* const kPictureOfA[] = {"####", "...#", "..#.", ".#..", "#...", "#..."};

struct Case {
  const char* what;
  uint8_t character;
  uint8_t attribute;
  PaletteEntry entry;             // of palette entry 3
  uint32_t setPixel, clearPixel;  // expected colors
};

const Case kCases[] = {
    {"opaque both", 'A', 0x23, {kInk, kPaper}, kInk, kPaper},
    {"transparent background", 'A', 0x23, {kInk, 0}, kInk, kUnder},
    {"transparent foreground", 'A', 0x23, {0, kPaper}, kUnder, kPaper},
    {"reverse swaps", 'A', 0x63, {kInk, kPaper}, kPaper, kInk},
    {"reverse on transparent background", 'A', 0x63, {kInk, 0}, kUnder, kInk},
    {"ANSI half draws glyph + 256", 'A' - 0x40, 0xA3, {kInk, kPaper}, kInk, kPaper},
};

TEST(DrawCells, GlyphBitsColorsAndOrientation) {
  auto s = laidOutScreen("0406", 50, 12);
  ASSERT_NE(s, nullptr);
  FontImage image;
  const std::vector<uint16_t> a = {0x1, 0x1, 0x2, 0x4, 0x8, 0xF};
  image.setGlyph(0, 'A', a);
  image.setGlyph(0, 256 + 'A' - 0x40, a);
  image.loadInto(*s);
  const int row = 4, column = 7;
  const int left = 9 + column * 4, top = 8 + row * 6;
  for (const Case& c : kCases) {
    s->colors.schemes[0][3] = c.entry;
    paintOne(*s, row, column, {c.character, c.attribute});
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool set = kPictureOfA[y][x] == '#';
        EXPECT_EQ(pixelAt(*s, left + x, top + y), set ? c.setPixel : c.clearPixel)
            << c.what << " at " << x << "," << y;
      }
    EXPECT_EQ(pixelAt(*s, left + 4, top + 5), kUnder) << c.what;  // the transparent neighbour
    EXPECT_EQ(pixelAt(*s, left + 7, top), kUnder) << c.what;
    EXPECT_EQ(pixelAt(*s, left + 8, top), kOld) << c.what;  // outside the region: untouched
    EXPECT_EQ(pixelAt(*s, left - 1, top), kOld) << c.what;
    EXPECT_EQ(pixelAt(*s, left, top - 1), kOld) << c.what;
    EXPECT_EQ(pixelAt(*s, left, top + 6), kOld) << c.what;
  }
}

// A space is skipped when its background is transparent, whatever its glyph holds, and fills the
// cell when the background is opaque.
TEST(DrawCells, SpaceWithTransparentBackgroundIsSkipped) {
  auto s = laidOutScreen("0512", 50, 12);
  ASSERT_NE(s, nullptr);
  FontImage image;
  image.setGlyph(1, ' ', {0x1F, 0x1F, 0x1F});
  image.loadInto(*s);
  s->colors.schemes[0][3] = {kInk, 0};
  paintOne(*s, 3, 0, {' ', 0x23});
  EXPECT_EQ(pixelAt(*s, 9, 8 + 3 * 12 + 11), kUnder);
  s->colors.schemes[0][3] = {kInk, kPaper};
  paintOne(*s, 3, 0, {' ', 0x23});
  EXPECT_EQ(pixelAt(*s, 9, 8 + 3 * 12 + 11), kInk);
  EXPECT_EQ(pixelAt(*s, 9, 8 + 3 * 12), kPaper);
}

// Every font: the bottom-left and top-right pixels of a cell inside a row and of the last cell of
// a row, and the pixels just beside it.
TEST(DrawCells, CellCornersInEveryFont) {
  for (int font = 0; font < kFontCount; ++font) {
    const FontDescriptor& f = kFontTable[size_t(font)];
    auto s = laidOutScreen(f.name, 50, 12);
    ASSERT_NE(s, nullptr);
    FontImage image;
    std::vector<uint16_t> rows(size_t(f.height), 0);
    rows.front() = 1;
    rows.back() = uint16_t(1u << (f.width - 1));
    image.setGlyph(font, 'Z', rows);
    image.loadInto(*s);
    s->colors.schemes[0][3] = {kInk, kPaper};
    for (int column : {0, 49}) {
      const int row = 8;
      paintOne(*s, row, column, {'Z', 0x23}, column < 49);
      const int left = 9 + column * f.width, top = 8 + row * f.height;
      const std::string what = std::string(f.name) + " column " + std::to_string(column);
      EXPECT_EQ(pixelAt(*s, left, top + f.height - 1), kInk) << what;
      EXPECT_EQ(pixelAt(*s, left + f.width - 1, top), kInk) << what;
      EXPECT_EQ(pixelAt(*s, left + 1, top + f.height - 1), kPaper) << what;
      EXPECT_EQ(pixelAt(*s, left + f.width - 1, top + 1), kPaper) << what;
      EXPECT_EQ(pixelAt(*s, left + f.width, top), column < 49 ? kUnder : kOld) << what;
      EXPECT_EQ(pixelAt(*s, left - 1, top), kOld) << what;
    }
  }
}

// Over a picture the cells are painted in place: a cell with an opaque background must not leave
// its color on the transparent neighbour to its right, in any cell width.
TEST(PaintCells, InPlaceNeighbourKeepsThePicture) {
  for (int font = 0; font < kFontCount; ++font) {
    const FontDescriptor& f = kFontTable[size_t(font)];
    auto s = laidOutScreen(f.name, 50, 12);
    ASSERT_NE(s, nullptr);
    const PixelSurface frame = s->frameBuffer.surface(s->geometry);
    for (size_t i = 0; i < size_t(frame.width) * size_t(frame.height); ++i)
      frame.pixels[i] = 0xFF000000u | uint32_t(i);
    s->colors.schemes[0][3] = {kInk, kPaper};
    s->cells.at(5, 0) = {'A', 0x23};
    s->cells.at(5, 1) = {' ', 0x2B};
    paintCells(frame, frame, s->geometry, {0, 2, 5, 1, kRedrawWorkArea}, s->cells, s->glyphs,
               s->font, s->colors.active());
    const int x = 9 + f.width, top = 8 + 5 * f.height;
    const size_t index = size_t(s->geometry.height - 1 - top) * size_t(frame.width) + size_t(x);
    EXPECT_EQ(pixelAt(*s, 9, top), kPaper) << f.name;
    EXPECT_EQ(pixelAt(*s, x, top), 0xFF000000u | uint32_t(index)) << f.name;
  }
}

// Told which color each pixel row of the background holds, a text row lying on one color shows
// that color through its transparent pixels without reading the background; the text row the
// shade's edge crosses shows the background's own pixels.
TEST(PaintCells, ATextRowOnOneBackgroundColorTakesItFromTheRows) {
  constexpr uint32_t kShade = 0xFF010203, kFrame = 0xFF040506;
  auto s = laidOutScreen("0406", 50, 12);
  ASSERT_NE(s, nullptr);
  const PixelSurface frame = s->frameBuffer.surface(s->geometry);
  const PixelSurface background = s->backgroundBuffer.surface(s->geometry);
  std::fill_n(background.pixels, size_t(frame.width) * size_t(frame.height), kUnder);
  // Memory rows count from the bottom: the shade's edge lies three pixel rows up into row 5.
  const int row5Bottom = s->geometry.height - 8 - 6 * 6;
  const BackgroundRows rows{row5Bottom + 3, kShade, kFrame};
  for (int r = 4; r <= 6; ++r) s->cells.at(r, 0) = {' ', 0x2B};  // entry 11: transparent
  paintCells(frame, background, s->geometry, {0, 1, 4, 3, kRedrawWorkArea}, s->cells, s->glyphs,
             s->font, s->colors.active(), &rows);
  const uint32_t expected[] = {kFrame, kUnder, kShade};  // rows 4, 5, 6
  for (int r = 4; r <= 6; ++r)
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixelAt(*s, 9 + x, 8 + r * 6 + y), expected[r - 4]) << r << " " << x << "," << y;
}

}  // namespace
}  // namespace ovra::viewer::screen
