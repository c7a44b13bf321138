#include "viewer/screen/color_schemes.h"

#include <gtest/gtest.h>

namespace ovra::viewer::screen {
namespace {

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
        const bool opaqueOrTransparent = color == 0 || color >> 24 == 0xFF;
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

}  // namespace
}  // namespace ovra::viewer::screen
