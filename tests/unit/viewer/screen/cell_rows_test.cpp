#include "viewer/screen/cell_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/cpu_profiles.h"
#include "viewer/screen/cell_renderer.h"
#include "viewer/screen/pixel_layout.h"

namespace ovra::viewer::screen {
namespace {

// A random screen painted into a random frame: a surface of any width whose pixels start at any
// 4-byte alignment, random cells (characters, palette entries, reverse and glyph-set bits; on half
// the screens the attributes come in runs, as text has them) in a random region, a palette with
// transparent colors among opaque ones, random glyph bits, and either a separate background, a
// plain one (one color per pixel row, which the painters are told, 0 among them) or painting in
// place.
struct RandomPaint {
  int font = 0;
  ScreenGeometry g;
  ScreenRegion region{};
  std::unique_ptr<CellScreen> cells = std::make_unique<CellScreen>();
  std::unique_ptr<GlyphArea> glyphs = std::make_unique<GlyphArea>();
  ColorScheme scheme{};
  bool inPlace = false;
  bool plain = false;
  BackgroundRows underRows;
  int offset = 0;  // pixels between the buffers' start and the surfaces'
  std::vector<uint32_t> frameStart, under;

  // `rowCells` > 0: a screen that many columns wide, its rows painted whole.
  RandomPaint(int fontIndex, std::mt19937& random, int rowCells = 0) : font(fontIndex) {
    const FontDescriptor& f = kFontTable[size_t(font)];
    const int columns = rowCells > 0 ? rowCells : 1 + int(random() % kMaxColumns);
    const int rows = 1 + int(random() % 5);
    g.cellWidth = f.width;
    g.cellHeight = f.height;
    g.columns = columns;
    g.rows = rows;
    g.width = kLeftMargin + columns * f.width + kRightMargin + int(random() % 20);
    g.height = kTopMargin + rows * f.height + kBottomMargin;
    const int first = rowCells > 0 ? 0 : int(random() % uint32_t(columns));
    const int firstRow = int(random() % uint32_t(rows));
    const int count = rowCells > 0 ? rowCells : 1 + int(random() % uint32_t(columns - first));
    region = {first, count, firstRow, 1 + int(random() % uint32_t(rows - firstRow)), 0};
    cells->stride = columns;
    const bool runs = random() % 2 == 0;
    uint8_t attribute = 0x20;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const uint8_t character = random() % 4 == 0 ? 0x20 : uint8_t(random());
        if (!runs || random() % 16 == 0)
          attribute = uint8_t(0x20 | (random() % 32) | (random() & 0xC0));
        cells->at(r, c) = {character, attribute};
      }
    std::vector<uint8_t> font(kFontFileBytes);
    for (uint8_t& b : font) b = uint8_t(random());
    loadGlyphArea(*glyphs, font.data(), font.size());
    for (PaletteEntry& e : scheme) {
      e.foreground = random() % 4 == 0 ? 0 : uint32_t(random()) | 1;
      e.background = random() % 3 == 0 ? 0 : uint32_t(random()) | 1;
    }
    inPlace = random() % 4 == 0;
    plain = !inPlace && random() % 2 == 0;
    underRows = {int(random() % uint32_t(g.height + 1)),
                 random() % 4 == 0 ? 0 : uint32_t(random()), uint32_t(random())};
    offset = int(random() % 16);
    const size_t size = size_t(offset) + size_t(g.width) * size_t(g.height);
    frameStart.resize(size);
    under.resize(size);
    for (uint32_t& p : frameStart) p = uint32_t(random());
    for (uint32_t& p : under) p = uint32_t(random());
    if (plain)
      for (int y = 0; y < g.height; ++y)
        std::fill_n(under.data() + offset + size_t(y) * size_t(g.width), g.width, underRows.at(y));
  }

  // The frame after painting with `painter`.
  std::vector<uint32_t> paintWith(const RowPainter& painter) const {
    std::vector<uint32_t> frame = frameStart;
    const PixelSurface out{frame.data() + offset, g.width, g.height};
    const PixelSurface below{const_cast<uint32_t*>(under.data()) + offset, g.width, g.height};
    paintCells(painter, out, inPlace ? out : below, g, region, *cells, *glyphs, font, scheme,
               plain ? &underRows : nullptr);
    return frame;
  }

  // The frame as the drawing rules describe it, cell by cell and pixel by pixel.
  std::vector<uint32_t> expected() const {
    std::vector<uint32_t> frame = frameStart;
    const std::vector<uint32_t>& below = inPlace ? frameStart : under;
    for (int r = region.firstRow; r < region.firstRow + region.rowCount; ++r)
      for (int c = region.firstColumn; c < region.firstColumn + region.columnCount; ++c) {
        const Cell cell = cells->row(r)[c];
        const CellColors colors = colorsOf(cell.attribute, scheme);
        const bool skipped = cell.character == 0x20 && colors.background == 0;
        const uint16_t* rows =
            glyphs->glyph(font, cell.character + ((cell.attribute & kAttributeAnsi) ? 256 : 0));
        for (int k = 0; k < g.cellHeight; ++k)
          for (int i = 0; i < g.cellWidth; ++i) {
            const size_t at = size_t(offset) +
                              size_t(cellBottomRow(g, r) + k) * size_t(g.width) +
                              size_t(cellLeftPixel(g, c) + i);
            const uint32_t color =
                skipped ? 0 : ((rows[k] >> i) & 1) ? colors.foreground : colors.background;
            frame[at] = color ? color : below[at];
          }
      }
    return frame;
  }

  std::string describe() const {
    return std::string(kFontTable[size_t(font)].name) + " width " + std::to_string(g.width) +
           " offset " + std::to_string(offset) + " region " + std::to_string(region.firstColumn) +
           "+" + std::to_string(region.columnCount) + " rows " +
           std::to_string(region.firstRow) + "+" + std::to_string(region.rowCount) +
           (inPlace ? " in place" : "") +
           (plain ? " plain, shade rows " + std::to_string(underRows.shadeRows) : "");
  }
};

TEST(CellRows, ThePortablePainterFollowsTheDrawingRules) {
  std::mt19937 random(515);
  const RowPainter portable = rowPainters().front();
  for (int font = 0; font < kFontCount; ++font)
    for (int trial = 0; trial < 6; ++trial) {
      const RandomPaint paint(font, random);
      ASSERT_EQ(paint.paintWith(portable), paint.expected()) << paint.describe();
    }
}

// Every painter this processor runs paints byte for byte what the portable one paints, pixels
// outside the region included.
void expectEachPainterMatchesThePortableOne(const std::vector<RowPainter>& painters,
                                            const RandomPaint& paint) {
  const std::vector<uint32_t> portable = paint.paintWith(painters.front());
  for (const RowPainter& painter : painters)
    ASSERT_EQ(paint.paintWith(painter), portable) << painter.name << " " << paint.describe();
}

TEST(CellRows, EachPainterThisProcessorRunsMatchesThePortableOne) {
  std::mt19937 random(1215);
  const std::vector<RowPainter> painters = rowPainters();
  for (int font = 0; font < kFontCount; ++font)
    for (int trial = 0; trial < 25; ++trial)
      ASSERT_NO_FATAL_FAILURE(
          expectEachPainterMatchesThePortableOne(painters, RandomPaint(font, random)));
  std::printf("row painters tested: %s\n", testing::kernelNames(painters).c_str());
}

// The vector painters take cells a group at a time (up to 32) and write pixel lines a vector at a
// time: rows of every length up to two groups and more, in every font, cover each way a row can
// end within a group, a vector and a 32-bit word of glyph bits.
TEST(CellRows, EachPainterMatchesThePortableOneOnRowsOfEveryLengthUpToTwoGroups) {
  std::mt19937 random(2024);
  const std::vector<RowPainter> painters = rowPainters();
  for (int font = 0; font < kFontCount; ++font)
    for (int cells = 1; cells <= 65; ++cells)
      ASSERT_NO_FATAL_FAILURE(
          expectEachPainterMatchesThePortableOne(painters, RandomPaint(font, random, cells)));
}

// A processor without the wider instructions gets the painters of what it has, down to the
// portable one.
TEST(CellRows, AProcessorWithoutTheWiderInstructionsRunsTheNarrowerPainters) {
  testing::expectLadder("portable", [](const CpuFeatures& cpu) { return rowPainters(cpu); });
}

}  // namespace
}  // namespace ovra::viewer::screen
