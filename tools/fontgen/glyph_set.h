#pragma once
// Chooses the 512 glyphs of one cell size from the package fonts.

#include <map>
#include <string>
#include <vector>

#include "tools/fontgen/font_plan.h"
#include "tools/fontgen/source_font.h"

namespace ovra::fontgen {

// Every font the plan names, loaded, keyed by file name.
using LoadedFonts = std::map<std::string, SourceFont>;

// Where one glyph came from, for the generator's report.
struct GlyphOrigin {
  enum Kind { Blank, Planned, Borrowed, Scaled, Missing } kind = Missing;
  std::string font;  // the file it was taken from
};

// Each glyph comes from the first of the size's own sources that has the character and fits it;
// else from the font of the nearest size that has it and fits it centred; else scaled from that
// font. A character no font has stays missing (and blank).
std::vector<Bitmap> buildGlyphSet(const TargetSpec& target, const LoadedFonts& fonts,
                                  std::vector<GlyphOrigin>& origins);

}  // namespace ovra::fontgen
