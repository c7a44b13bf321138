/*
 * Builds the four palettes as compile-time constants and derives the frame shade of a scheme. The
 * tables list 20 entries by index plus the last one, and makeScheme spreads them over a full
 * scheme. A ColorSchemes value starts as a copy of these constants, and applyFrameShade works on
 * such a writable copy: it reads the frame color and replaces the shade listed in the table.
 */
#include "viewer/screen/color_schemes.h"

namespace ovra::viewer::screen {
namespace {

// Entries 20 to 30 are transparent in every scheme; entry 15's background is replaced by the
// frame shade at start-up.
constexpr ColorScheme makeScheme(const std::array<PaletteEntry, 20>& first, PaletteEntry last) {
  // The empty braces zero the gap between entry 19 and entry 31, which nothing below writes.
  ColorScheme s{};
  for (size_t i = 0; i < first.size(); ++i) s[i] = first[i];
  s[kPaletteEntries - 1] = last;
  return s;
}

constexpr ColorScheme kDefaultColor = makeScheme(
    {{{0xFF828282, 0}, {0xFFF5F5C8, 0}, {0xFF000000, 0xFF50F850}, {0xFFFFE150, 0},
      {0xFF50F850, 0xFF0A140A}, {0xFFFFF0E6, 0xFF000050}, {0xFF8CB4FF, 0}, {0xFFE65028, 0},
      {0xFFFFFFFF, 0xFF7D0000}, {0xFF000000, 0xFFBEBEB4}, {0xFF000050, 0xFFC8BBB1}, {0, 0},
      {0xFF000000, 0xFFDCB446}, {0xFF500000, 0}, {0xFFFFF5EB, 0xFF825A00}, {0x00121212, 0x00020202},
      {0xFF000000, 0xFF820505}, {0xFF000000, 0xFF91AA82}, {0, 0}, {0xFF000000, 0xFF287828}}},
    {0, 0});

constexpr ColorScheme kBeige = makeScheme(
    {{{0xFF826262, 0}, {0xFF000000, 0}, {0xFF000000, 0xFF289600}, {0xFF000000, 0},
      {0xFF005000, 0xFFBEC5B1}, {0xFFFFFFFF, 0xFF000050}, {0xFF5050FE, 0}, {0xFFAA2828, 0},
      {0xFFFFFFFF, 0xFF7D0000}, {0xFF000000, 0xFFBEBEB4}, {0xFF000050, 0xFFC8BBB1}, {0, 0},
      {0xFF000000, 0xFFDCB446}, {0, 0}, {0xFFFFF5F0, 0xFF825A00}, {0x00F8E3CF, 0x00C7B498},
      {0xFFD2D2D2, 0xFFA52828}, {0xFF000000, 0xFF91AA82}, {0, 0}, {0xFF000000, 0xFF287828}}},
    {0xFFE6D2B6, 0xFFAA967A});

constexpr ColorScheme kLightGray = makeScheme(
    {{{0xFF646464, 0}, {0xFF000000, 0}, {0xFF000000, 0xFF289600}, {0xFF000000, 0},
      {0xFF005000, 0xFFDCE6DC}, {0xFFFFFFFF, 0xFF000050}, {0xFF5050FE, 0}, {0xFFAA2828, 0},
      {0xFFFFFFFF, 0xFF7D0000}, {0xFF000000, 0xFFBEBEB4}, {0xFF000050, 0xFFC8BBB1}, {0, 0},
      {0xFF000000, 0xFFDCB446}, {0, 0}, {0xFFFFF5EB, 0xFF825A00}, {0x00E6E6E6, 0x00DEDEDE},
      {0xFFF0F0F0, 0xFFA52828}, {0xFF000000, 0xFF91AA82}, {0, 0}, {0xFF000000, 0xFF287828}}},
    {0xFFFCFCFC, 0xFFC0C0C0});

constexpr ColorScheme kLightBlue = makeScheme(
    {{{0xFF626E78, 0}, {0xFF000000, 0}, {0xFF000000, 0xFF289600}, {0xFF000000, 0},
      {0xFF005000, 0xFFA0C8B4}, {0xFFFFF0E6, 0xFF000050}, {0xFF5050FE, 0}, {0xFFAA2828, 0},
      {0xFFFFFFFF, 0xFF7D0000}, {0xFF000000, 0xFFBEBEB4}, {0xFF000050, 0xFFC8BBB1}, {0, 0},
      {0xFF000000, 0xFFDCB446}, {0, 0}, {0xFFFFF5EB, 0xFF825A00}, {0x00C8D6E8, 0x009AB0B7},
      {0xFFD2D2D2, 0xFFA52828}, {0xFF000000, 0xFF91AA82}, {0, 0}, {0xFF000000, 0xFF287828}}},
    {0xFFB8CED5, 0xFF7C9299});

// Subtracts a step that grows with the distance from 128: 248 gives 248 - (120 / 28 + 4) = 240,
// and 18 gives 18 - (110 / 18 + 4) = 8. Raising the byte to 12 keeps the result at 2 or more,
// where 9 would go below zero and wrap around.
uint32_t shadeOf(uint32_t& frameByte) {
  if (frameByte >= 128) return frameByte - ((frameByte - 128) / 28 + 4);
  if (frameByte < 12) frameByte = 12;
  return frameByte - ((128 - frameByte) / 18 + 4);
}

}  // namespace

// Position ties a scheme to its name below, so reorder both arrays together.
const std::array<ColorScheme, kSchemeCount> kBuiltInSchemes = {kDefaultColor, kBeige, kLightGray,
                                                               kLightBlue};
const std::array<const char*, kSchemeCount> kSchemeNames = {"Default Color", "Beige", "Light Gray",
                                                            "Light Blue"};

void applyFrameShade(ColorScheme& scheme) {
  PaletteEntry& frame = scheme[kFrameEntry];
  for (int shift = 0; shift < 24; shift += 8) {
    uint32_t c = (frame.foreground >> shift) & 0xFF;
    const uint32_t shade = shadeOf(c);
    // shadeOf may have raised c, so the frame color is written back as well. The shade depends on
    // the frame color alone, so a second call changes nothing: 0x00F8E3CF gives 0x00F0DCC9 both
    // times.
    frame.foreground = (frame.foreground & ~(0xFFu << shift)) | c << shift;
    frame.background = (frame.background & ~(0xFFu << shift)) | shade << shift;
  }
}

}  // namespace ovra::viewer::screen
