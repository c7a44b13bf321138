/*
 * Maps color attributes from ZTree's settings bytes onto the palette entries of a scheme. Each
 * nibble of an attribute picks a color from a fixed table, and the inactive control lines are then
 * computed from the active ones. The frame shade is derived last, since the frame color may just
 * have changed, and also when no color was taken over.
 */
#include "viewer/screen/ztree_colors.h"

#include <array>

namespace ovra::viewer::screen {
namespace {

constexpr std::array<uint32_t, 16> kConsolePalette = {
    0xFF000000, 0xFF000080, 0xFF008000, 0xFF008080, 0xFF800000, 0xFF800080, 0xFF808000, 0xFFC0C0C0,
    0xFF808080, 0xFF0000FF, 0xFF00FF00, 0xFF00FFFF, 0xFFFF0000, 0xFFFF00FF, 0xFFFFFF00, 0xFFFFFFFF};

constexpr size_t kWindowAttribute = 32;  // background: frame; foreground: work-area text
constexpr size_t kLinesAttribute = 33;   // control lines
constexpr size_t kEntry8Attribute = 34;
constexpr size_t kEntry4Attribute = 36;
constexpr uint32_t kRgb = 0x00FFFFFF;

uint32_t low(uint8_t attribute) { return kConsolePalette[attribute & 0x0F]; }
uint32_t high(uint8_t attribute) { return kConsolePalette[attribute >> 4]; }

// A background in ZTree's own background number is left transparent, so the frame shows.
uint32_t backgroundUnless(uint8_t attribute, int ztreeBackground) {
  // Every palette color has alpha 0xFF, so opaque black stays distinct from the transparent 0.
  return attribute >> 4 == ztreeBackground ? 0 : high(attribute);
}

// The inactive control lines: black becomes mid-gray, any other color half as bright.
uint32_t dimmed(uint32_t color) {
  if ((color & kRgb) == 0) return color | 0x808080;
  // The shift pushes each channel's lowest bit into the channel below, and the mask removes it:
  // 0xFF00FF00 gives 0x7F80 after the shift and 0xFF007F00 in the end.
  return (color & 0xFF000000) | ((color & kRgb) >> 1 & 0x7F7F7F);
}

}  // namespace

void SyncSchemeWithZTree(ColorScheme& scheme, const uint8_t* ztwIni, size_t size) {
  // The highest index read is 36, so at least 37 bytes are needed.
  if (size > kEntry4Attribute) {
    const uint8_t window = ztwIni[kWindowAttribute], lines = ztwIni[kLinesAttribute];
    const uint8_t entry8 = ztwIni[kEntry8Attribute], entry4 = ztwIni[kEntry4Attribute];
    const int ztreeBackground = window >> 4;
    scheme[kFrameEntry].foreground = high(window) & kRgb;  // the frame entry carries alpha 0
    scheme[kThumbEntry].foreground = low(window);
    scheme[1] = {low(lines), backgroundUnless(lines, ztreeBackground)};
    scheme[8] = {low(entry8), high(entry8)};
    scheme[4] = {low(entry4), backgroundUnless(entry4, ztreeBackground)};
    // Has to follow the assignment of entry 1, whose new colors are dimmed here.
    PaletteEntry& inactive = scheme[kInactiveLinesEntry];
    inactive.foreground = dimmed(scheme[1].foreground);
    // Transparent is tested first because dimmed(0) would take it for black and return 0x00808080.
    inactive.background = scheme[1].background == 0 ? 0 : dimmed(scheme[1].background);
  }
  applyFrameShade(scheme);
}

void applyZTreeSettings(ColorSchemes& colors, const uint8_t* ztwIni, size_t size) {
  if (colors.followZTree)
    SyncSchemeWithZTree(colors.schemes[0], ztwIni, size);
  else
    applyFrameShade(colors.schemes[0]);
}

}  // namespace ovra::viewer::screen
