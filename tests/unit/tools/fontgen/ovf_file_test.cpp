// The committed font file: its layout, no glyph missing in any size, and box drawing that joins
// from cell to cell.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct FontSize {
  const char* name;
  int width;
  int height;
  size_t offset;
};

// The font table of the viewer: the blocks in this order, at these offsets.
const FontSize kSizes[] = {
    {"0406", 4, 6, 0},       {"0512", 5, 12, 6'144},  {"0609", 6, 9, 18'432},
    {"0711", 7, 11, 27'648}, {"0808", 8, 8, 38'912},  {"0812", 8, 12, 47'104},
    {"1018", 10, 18, 59'392}, {"1220", 12, 20, 77'824},
};
constexpr size_t kFileSize = 98'304;

std::vector<uint8_t> readOvf() {
  std::ifstream in(std::string(OVRA_RESOURCES_DIR) + "/Ovra.ovf", std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// One glyph, rows counted from the top as a person reads it.
struct Glyph {
  int width, height;
  std::vector<uint16_t> rows;
  bool pixel(int x, int y) const { return (rows[size_t(y)] >> x) & 1; }
  bool blank() const {
    for (uint16_t r : rows) {
      if (r != 0) return false;
    }
    return true;
  }
  // The pixels along one edge: 't'op and 'b'ottom rows left to right, 'l'eft and 'r'ight
  // columns top to bottom.
  std::vector<bool> edge(char side) const {
    std::vector<bool> line;
    const bool horizontal = side == 't' || side == 'b';
    for (int i = 0; i < (horizontal ? width : height); ++i) {
      if (side == 't') line.push_back(pixel(i, 0));
      if (side == 'b') line.push_back(pixel(i, height - 1));
      if (side == 'l') line.push_back(pixel(0, i));
      if (side == 'r') line.push_back(pixel(width - 1, i));
    }
    return line;
  }
};

Glyph glyphAt(const std::vector<uint8_t>& ovf, const FontSize& size, int number) {
  Glyph g{size.width, size.height, std::vector<uint16_t>(size_t(size.height))};
  const size_t start = size.offset + size_t(number) * size_t(size.height) * 2;
  for (int k = 0; k < size.height; ++k) {  // word k is the k-th row from the bottom
    g.rows[size_t(size.height - 1 - k)] = uint16_t(ovf[start + 2 * k] | ovf[start + 2 * k + 1] << 8);
  }
  return g;
}

bool anySet(const std::vector<bool>& line) {
  for (bool b : line) {
    if (b) return true;
  }
  return false;
}

class OvfFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(ovf.size(), kFileSize); }
  std::vector<uint8_t> ovf = readOvf();
};

TEST_F(OvfFile, BlocksFillTheFileInTableOrderWithNoBitsRightOfTheCell) {
  size_t end = 0;
  for (const FontSize& s : kSizes) {
    EXPECT_EQ(s.offset, end) << s.name;
    end = s.offset + 512 * size_t(s.height) * 2;
    for (int g = 0; g < 512; ++g) {
      for (uint16_t row : glyphAt(ovf, s, g).rows) {
        ASSERT_EQ(row >> s.width, 0) << s.name << " glyph " << g;
      }
    }
  }
  EXPECT_EQ(end, kFileSize);
}

// NUL, space and the no-break space (0xFF in code page 437, 0xA0 in Windows-1252) are empty;
// every other glyph of both halves shows something in every size.
TEST_F(OvfFile, NoGlyphIsMissingInAnySize) {
  const auto meantBlank = [](int g) {
    const int code = g & 0xFF;
    return code == 0x00 || code == 0x20 || g == 0xFF || g == 256 + 0xA0;
  };
  for (const FontSize& s : kSizes) {
    for (int g = 0; g < 512; ++g) {
      EXPECT_EQ(glyphAt(ovf, s, g).blank(), meantBlank(g)) << s.name << " glyph " << g;
    }
  }
}

// The symbols of codes 0x00..0x1F (the arrows the control lines draw among them) are the same
// in the OEM and the ANSI half.
TEST_F(OvfFile, BothHalvesShowTheSameSymbolsBelowSpace) {
  for (const FontSize& s : kSizes) {
    for (int code = 0; code < 0x20; ++code) {
      EXPECT_EQ(glyphAt(ovf, s, code).rows, glyphAt(ovf, s, 256 + code).rows)
          << s.name << " code " << code;
    }
  }
}

// Code page 437 box drawing: each line that leaves a glyph through an edge meets the cell edge
// exactly where the plain line of that kind does, so neighbouring cells join.
TEST_F(OvfFile, BoxDrawingReachesTheCellEdgesAndJoins) {
  constexpr int kLight = 0xC4, kLightV = 0xB3, kDouble = 0xCD, kDoubleV = 0xBA;
  struct Join {
    int glyph;
    char side;
    int line;  // the plain line whose edge this side must match
  } joins[] = {
      {kLight, 'l', kLight},    {kLight, 'r', kLight},     {kLightV, 't', kLightV},
      {kLightV, 'b', kLightV},  {kDouble, 'l', kDouble},   {kDouble, 'r', kDouble},
      {kDoubleV, 't', kDoubleV}, {kDoubleV, 'b', kDoubleV},
      {0xC5, 'l', kLight},      {0xC5, 'r', kLight},       {0xC5, 't', kLightV},
      {0xC5, 'b', kLightV},     {0xDA, 'r', kLight},       {0xDA, 'b', kLightV},
      {0xBF, 'l', kLight},      {0xC0, 't', kLightV},      {0xD9, 'l', kLight},
      {0xC2, 'b', kLightV},     {0xC1, 't', kLightV},      {0xC3, 'r', kLight},
      {0xB4, 'l', kLight},      {0xCE, 'l', kDouble},      {0xCE, 't', kDoubleV},
      {0xC9, 'r', kDouble},     {0xC9, 'b', kDoubleV},     {0xBC, 'l', kDouble},
      {0xBC, 't', kDoubleV},    {0xD7, 'l', kLight},       {0xD7, 't', kDoubleV},
      {0xD8, 'l', kDouble},     {0xD8, 't', kLightV},      {0xC7, 'r', kLight},
  };
  for (const FontSize& s : kSizes) {
    for (const Join& j : joins) {
      const auto edge = glyphAt(ovf, s, j.glyph).edge(j.side);
      EXPECT_TRUE(anySet(edge)) << s.name << " glyph " << j.glyph << " side " << j.side;
      EXPECT_EQ(edge, glyphAt(ovf, s, j.line).edge(j.side == 'l' ? 'r' : j.side == 'r' ? 'l'
                                                    : j.side == 't' ? 'b' : 't'))
          << s.name << " glyph " << j.glyph << " side " << j.side;
    }
    const Glyph full = glyphAt(ovf, s, 0xDB);
    for (uint16_t row : full.rows) EXPECT_EQ(row, (1 << s.width) - 1) << s.name << " full block";
  }
}

}  // namespace
