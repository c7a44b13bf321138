/*
 * Pins down the built-in color schemes and the shade derived from a scheme's frame color. One test
 * runs applyFrameShade on a scheme that is blank but for its frame entry; the others only read the
 * constant tables. The alpha rules are checked apart from the exact colors, so a changed color
 * that also breaks transparency fails in both places.
 */
#include "viewer/screen/color_schemes.h"

#include <gtest/gtest.h>

namespace ovra::viewer::screen {
namespace {

// The drop from color to shade depends on the byte: 18 gives 8, 127 gives 123, 128 gives 124, 230
// gives 223 and 255 gives 247. Raising small bytes to 12 first leaves room for the drop of 10, so
// 12 gives 2 and does not wrap below zero.
TEST(FrameShade, FromTheFrameColorByteByByte) {
  struct Case {
    uint32_t frame, frameAfter, shade;
  } cases[] = {
      {0x00121212, 0x00121212, 0x00080808},
      {0x00E6E6E6, 0x00E6E6E6, 0x00DFDFDF},
      {0x00800B80, 0x00800C80, 0x007C027C},  // a byte below 12 is raised to 12 in F too
      {0x00FF0000, 0x00FF0C0C, 0x00F70202},
      {0xAB7F7F7F, 0xAB7F7F7F, 0x007B7B7B},  // alpha bytes untouched
  };
  for (const Case& c : cases) {
    ColorScheme scheme{};
    // The background starts at 0, so what is found there afterwards comes from applyFrameShade
    // alone.
    scheme[kFrameEntry] = {c.frame, 0};
    applyFrameShade(scheme);
    EXPECT_EQ(scheme[kFrameEntry].foreground, c.frameAfter) << std::hex << c.frame;
    EXPECT_EQ(scheme[kFrameEntry].background, c.shade) << std::hex << c.frame;
  }
}

// Opaque colors carry alpha 0xFF so black is not transparent; the frame entry alone has alpha 0;
// entries 20 to 30 are transparent everywhere.
TEST(BuiltInSchemes, AlphaRules) {
  for (int s = 0; s < kSchemeCount; ++s)
    for (int e = 0; e < kPaletteEntries; ++e) {
      const PaletteEntry& entry = kBuiltInSchemes[size_t(s)][size_t(e)];
      for (uint32_t color : {entry.foreground, entry.background}) {
        // Zero is the one value without full alpha that is accepted here; a color such as
        // 0x00121212 would fail.
        const bool opaqueOrTransparent = color == 0 || color >> 24 == 0xFF;
        // The frame entry has to be tested first, because its colors are nonzero with alpha 0 and
        // fit neither of the other two rules.
        if (e == kFrameEntry) {
          EXPECT_EQ(color >> 24, 0u) << s << " " << e;
        } else if (e >= 20 && e <= 30) {
          EXPECT_EQ(color, 0u) << s << " " << e;
        } else {
          EXPECT_TRUE(opaqueOrTransparent) << s << " " << e;
        }
      }
    }
}

// The built-in schemes, typed entry by entry: foreground and background of Default Color, Beige,
// Light Gray and Light Blue. Entries 20 to 30 are transparent in all four.
struct EntryRow {
  // The row's palette index is stored because position does not give it: the row after entry 19 is
  // entry 31.
  int entry;
  // Indexed by scheme, then 0 for the foreground and 1 for the background.
  uint32_t colors[kSchemeCount][2];
};

// Entry 15 holds the backgrounds as they are stored, before any shading: Default Color has
// 0x00020202 here, while applyFrameShade turns its frame color 0x00121212 into the shade
// 0x00080808.
const EntryRow kBuiltIn[] = {
    {0, {{0xFF828282, 0}, {0xFF826262, 0}, {0xFF646464, 0}, {0xFF626E78, 0}}},
    {1, {{0xFFF5F5C8, 0}, {0xFF000000, 0}, {0xFF000000, 0}, {0xFF000000, 0}}},
    {2, {{0xFF000000, 0xFF50F850}, {0xFF000000, 0xFF289600}, {0xFF000000, 0xFF289600}, {0xFF000000, 0xFF289600}}},
    {3, {{0xFFFFE150, 0}, {0xFF000000, 0}, {0xFF000000, 0}, {0xFF000000, 0}}},
    {4, {{0xFF50F850, 0xFF0A140A}, {0xFF005000, 0xFFBEC5B1}, {0xFF005000, 0xFFDCE6DC}, {0xFF005000, 0xFFA0C8B4}}},
    {5, {{0xFFFFF0E6, 0xFF000050}, {0xFFFFFFFF, 0xFF000050}, {0xFFFFFFFF, 0xFF000050}, {0xFFFFF0E6, 0xFF000050}}},
    {6, {{0xFF8CB4FF, 0}, {0xFF5050FE, 0}, {0xFF5050FE, 0}, {0xFF5050FE, 0}}},
    {7, {{0xFFE65028, 0}, {0xFFAA2828, 0}, {0xFFAA2828, 0}, {0xFFAA2828, 0}}},
    {8, {{0xFFFFFFFF, 0xFF7D0000}, {0xFFFFFFFF, 0xFF7D0000}, {0xFFFFFFFF, 0xFF7D0000}, {0xFFFFFFFF, 0xFF7D0000}}},
    {9, {{0xFF000000, 0xFFBEBEB4}, {0xFF000000, 0xFFBEBEB4}, {0xFF000000, 0xFFBEBEB4}, {0xFF000000, 0xFFBEBEB4}}},
    {10, {{0xFF000050, 0xFFC8BBB1}, {0xFF000050, 0xFFC8BBB1}, {0xFF000050, 0xFFC8BBB1}, {0xFF000050, 0xFFC8BBB1}}},
    {11, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {12, {{0xFF000000, 0xFFDCB446}, {0xFF000000, 0xFFDCB446}, {0xFF000000, 0xFFDCB446}, {0xFF000000, 0xFFDCB446}}},
    {13, {{0xFF500000, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {14, {{0xFFFFF5EB, 0xFF825A00}, {0xFFFFF5F0, 0xFF825A00}, {0xFFFFF5EB, 0xFF825A00}, {0xFFFFF5EB, 0xFF825A00}}},
    {15, {{0x00121212, 0x00020202}, {0x00F8E3CF, 0x00C7B498}, {0x00E6E6E6, 0x00DEDEDE}, {0x00C8D6E8, 0x009AB0B7}}},
    {16, {{0xFF000000, 0xFF820505}, {0xFFD2D2D2, 0xFFA52828}, {0xFFF0F0F0, 0xFFA52828}, {0xFFD2D2D2, 0xFFA52828}}},
    {17, {{0xFF000000, 0xFF91AA82}, {0xFF000000, 0xFF91AA82}, {0xFF000000, 0xFF91AA82}, {0xFF000000, 0xFF91AA82}}},
    {18, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
    {19, {{0xFF000000, 0xFF287828}, {0xFF000000, 0xFF287828}, {0xFF000000, 0xFF287828}, {0xFF000000, 0xFF287828}}},
    {31, {{0, 0}, {0xFFE6D2B6, 0xFFAA967A}, {0xFFFCFCFC, 0xFFC0C0C0}, {0xFFB8CED5, 0xFF7C9299}}},
};

TEST(BuiltInSchemes, EveryEntryOfTheFourSchemes) {
  for (int e = 0; e < kPaletteEntries; ++e)
    for (int s = 0; s < kSchemeCount; ++s) {
      const PaletteEntry& got = kBuiltInSchemes[size_t(s)][size_t(e)];
      // An entry without a row in the table is expected to be transparent, so leaving out a row by
      // mistake makes the test fail wherever the real entry has a color.
      uint32_t foreground = 0, background = 0;  // entries 20 to 30
      for (const EntryRow& row : kBuiltIn)
        if (row.entry == e) foreground = row.colors[s][0], background = row.colors[s][1];
      EXPECT_EQ(got.foreground, foreground) << std::hex << "scheme " << s << " entry " << std::dec << e;
      EXPECT_EQ(got.background, background) << std::hex << "scheme " << s << " entry " << std::dec << e;
    }
}

// The index ties a name to its colors: name 1 belongs to kBuiltInSchemes[1], so the two lists must
// keep the same order. The text is compared, not the pointers.
TEST(BuiltInSchemes, NamesInTheOrderOfF10AndTheViewMenu) {
  const char* const expected[kSchemeCount] = {"Default Color", "Beige", "Light Gray", "Light Blue"};
  for (int s = 0; s < kSchemeCount; ++s) EXPECT_STREQ(kSchemeNames[size_t(s)], expected[s]);
}

}  // namespace
}  // namespace ovra::viewer::screen
