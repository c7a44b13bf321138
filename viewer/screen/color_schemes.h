#pragma once
// The four color schemes: each names 32 palette entries, a foreground and a background color as
// 0xAARRGGBB, where 0 is transparent and every opaque color carries alpha 0xFF. Entry 15 is the
// frame: its foreground is the frame color F, its background the frame shade S (both alpha 0).

#include <array>
#include <cstddef>
#include <cstdint>

namespace ovra::viewer::screen {

struct PaletteEntry {
  uint32_t foreground;
  uint32_t background;
};

constexpr int kPaletteEntries = 32;
constexpr int kSchemeCount = 4;
constexpr int kFrameEntry = 15;
constexpr int kInactiveLinesEntry = 0;  // also the right column of the scroll track
constexpr int kThumbEntry = 3;          // work-area text, and the scroll thumb

using ColorScheme = std::array<PaletteEntry, kPaletteEntries>;

// In the order of F10 and of the View menu, with their menu names.
extern const std::array<ColorScheme, kSchemeCount> kBuiltInSchemes;
extern const std::array<const char*, kSchemeCount> kSchemeNames;

struct ColorSchemes {
  std::array<ColorScheme, kSchemeCount> schemes = kBuiltInSchemes;
  int current = 0;
  bool followZTree = false;  // the color file asked for scheme 0 to follow ZTree's colors

  const ColorScheme& active() const { return schemes[size_t(current)]; }
};

// Derives the frame shade S from the frame color F, byte by byte for blue, green and red; a dark
// F byte below 12 is first raised to 12 (in F too). Alpha bytes stay as they are.
void applyFrameShade(ColorScheme& scheme);

}  // namespace ovra::viewer::screen
