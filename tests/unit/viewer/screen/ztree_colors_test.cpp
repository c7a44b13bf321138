/*
 * Checks how attribute bytes from ztw.ini become palette entries of scheme 0. SyncSchemeWithZTree
 * reads the bytes at offsets 32, 33, 34 and 36, replaces some colors of the scheme it is given and
 * derives the frame shade from the frame color. applyZTreeSettings stands above it and decides by
 * followZTree whether the colors are taken over. The tests start from the built-in schemes, so
 * whatever must stay unchanged can be compared with them.
 */
#include "viewer/screen/ztree_colors.h"

#include <gtest/gtest.h>

#include <array>

namespace ovra::viewer::screen {
namespace {

std::array<uint8_t, kZTreeSettingsBytes> ztwIni(uint8_t b32, uint8_t b33, uint8_t b34,
                                                uint8_t b36) {
  std::array<uint8_t, kZTreeSettingsBytes> bytes{};
  // A filler other than zero makes a read from a wrong offset show up as a wrong color.
  bytes.fill(0x5A);
  bytes[32] = b32;
  bytes[33] = b33;
  bytes[34] = b34;
  bytes[35] = 0x77;  // not used
  bytes[36] = b36;
  return bytes;
}

TEST(SyncSchemeWithZTree, TakesZTreesAttributesIntoSchemeZero) {
  // The low four bits give the text color and the high four the background: 0x4F is white on dark
  // red in entry 8. A background equal to that of byte 32 becomes 0, as in entry 4 for 0x1A beside
  // 0x1E. Entry 0 is a dimmed entry 1: C0C0C0 halves to 606060, but black text turns into 808080
  // instead of staying black.
  struct Case {
    uint8_t b32, b33, b34, b36;
    PaletteEntry e0, e1, e3, e4, e8, e15;
  } cases[] = {
      // blue background (1) with yellow text; black on gray lines; white on red; green on blue
      {0x1E,
       0x70,
       0x4F,
       0x1A,
       {0xFF808080, 0xFF606060},
       {0xFF000000, 0xFFC0C0C0},
       {0xFFFFFF00, 0},
       {0xFF00FF00, 0},
       {0xFFFFFFFF, 0xFF800000},
       {0x000C0C80, 0x0002027C}},
      // lines on ZTree's own background: transparent behind them; white text dims to half
      {0x7F,
       0x7F,
       0x00,
       0x71,
       {0xFF7F7F7F, 0},
       {0xFFFFFFFF, 0},
       {0xFFFFFFFF, 0},
       {0xFF000080, 0},
       {0xFF000000, 0xFF000000},
       {0x00C0C0C0, 0x00BABABA}},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps one case's colors out of the next.
    ColorScheme scheme = kBuiltInSchemes[0];
    const auto bytes = ztwIni(c.b32, c.b33, c.b34, c.b36);
    SyncSchemeWithZTree(scheme, bytes.data(), bytes.size());
    const std::pair<int, PaletteEntry> expected[] = {
        {0, c.e0}, {1, c.e1}, {4, c.e4}, {8, c.e8}, {15, c.e15}};
    for (const auto& [index, e] : expected) {
      EXPECT_EQ(scheme[size_t(index)].foreground, e.foreground)
          << std::hex << int(c.b32) << " entry " << index;
      EXPECT_EQ(scheme[size_t(index)].background, e.background)
          << std::hex << int(c.b32) << " entry " << index;
    }
    // Entry 3 takes over the text color alone, so its background is compared with the built-in one
    // and not with the table.
    EXPECT_EQ(scheme[3].foreground, c.e3.foreground);
    EXPECT_EQ(scheme[3].background, kBuiltInSchemes[0][3].background);
    for (int untouched : {2, 5, 6, 7, 9, 31})
      EXPECT_EQ(scheme[size_t(untouched)].foreground,
                kBuiltInSchemes[0][size_t(untouched)].foreground);
  }
}

TEST(SyncSchemeWithZTree, AShortFileChangesNoColorButTheShade) {
  ColorScheme scheme = kBuiltInSchemes[0];
  const auto bytes = ztwIni(0x1E, 0x70, 0x4F, 0x1A);
  // With 36 bytes the last offset is 35, so byte 36 is missing and none of the four attributes is
  // used.
  SyncSchemeWithZTree(scheme, bytes.data(), 36);
  EXPECT_EQ(scheme[1].foreground, kBuiltInSchemes[0][1].foreground);
  EXPECT_EQ(scheme[kFrameEntry].foreground, 0x00121212u);
  EXPECT_EQ(scheme[kFrameEntry].background, 0x00080808u);
}

// Only scheme 0 follows ZTree, and only when the color file asked for it; its shade is derived
// after every read of ztw.ini.
TEST(ApplyZTreeSettings, FollowsOnlyWhenTheColorFileAsked) {
  const auto bytes = ztwIni(0x1E, 0x70, 0x4F, 0x1A);
  for (bool follow : {false, true}) {
    ColorSchemes colors;
    colors.followZTree = follow;
    applyZTreeSettings(colors, bytes.data(), bytes.size());
    EXPECT_EQ(colors.schemes[0][1].foreground,
              follow ? 0xFF000000u : kBuiltInSchemes[0][1].foreground);
    // The shade follows the frame color in force: the blue one from 0x1E when following, the
    // built-in one otherwise. Scheme 1 keeps its own shade either way.
    EXPECT_EQ(colors.schemes[0][kFrameEntry].background, follow ? 0x0002027Cu : 0x00080808u);
    EXPECT_EQ(colors.schemes[1][1].foreground, kBuiltInSchemes[1][1].foreground);
    EXPECT_EQ(colors.schemes[1][kFrameEntry].background,
              kBuiltInSchemes[1][kFrameEntry].background);
  }
}

}  // namespace
}  // namespace ovra::viewer::screen
