#include "tools/fontgen/font_plan.h"

namespace ovra::fontgen {
namespace {
constexpr FontFolder X = FontFolder::X11Misc;
constexpr FontFolder C = FontFolder::Console;
// The console's 8 x 8 fonts draw the Greek letters of code page 437 with glyphs of other
// characters (a sharp s for alpha, a tee for Gamma), and their box drawing mixes double lines
// of two thicknesses that do not join; both come from misc-fixed 5 x 8 instead.
constexpr CharRange kGreek{0x0370, 0x03FF};
constexpr CharRange kBoxDrawing{0x2500, 0x257F};
}  // namespace

// Sizes with a font of their own take it as it is; the others pad a smaller font (centred) or
// crop a larger one where its rows are empty in nearly every glyph (7 x 13 loses its two top
// rows, which only accents of capitals reach, so that descenders keep their length). The tiny
// 4 x 6 font lacks most symbols of code page 437; they come from 5 x 7 where they fit.
const TargetSpec kTargets[kTargetCount] = {
    {"0406", 4, 6, {{X, "4x6.pcf.gz", {0, 0}, {}}, {X, "5x7.pcf.gz", {-1, -1}, {}}}},
    {"0512", 5, 12, {{X, "5x8.pcf.gz", {0, 2}, {}}}},
    {"0609", 6, 9, {{X, "6x9.pcf.gz", {0, 0}, {}}}},
    {"0711", 7, 11, {{X, "7x13.pcf.gz", {0, -2}, {}}}},
    {"0808", 8, 8,
     {{C, "Uni2-VGA8.psf.gz", {0, 0}, {kGreek, kBoxDrawing}},
      {C, "FullCyrSlav-VGA8.psf.gz", {0, 0}, {kGreek, kBoxDrawing}},
      {X, "5x8.pcf.gz", {1, 0}, {}}}},
    {"0812", 8, 12, {{X, "8x13.pcf.gz", {0, -1}, {}}}},
    {"1018", 10, 18, {{X, "ter-u18n_unicode.pcf.gz", {0, 0}, {}}}},
    {"1220", 12, 20, {{X, "10x20.pcf.gz", {1, 0}, {}}}},
};

}  // namespace ovra::fontgen
