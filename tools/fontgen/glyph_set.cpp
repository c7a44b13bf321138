/*
 * Builds the glyphs of one cell size by sending every glyph number through a chain of fallbacks.
 * buildGlyphSet turns each number into a character and passes it to chooseGlyph, which stops at
 * the first step that gives a result and records that step in the origin entry at the same index
 * as the bitmap. fontsBySize ranks the fonts for the later steps. The plan's fonts must all be in
 * the map beforehand, because a target's own sources are looked up with at(), which throws on an
 * absent name.
 */
#include "tools/fontgen/glyph_set.h"

#include <algorithm>
#include <cstdlib>

#include "tools/fontgen/code_pages.h"

namespace ovra::fontgen {
namespace {

// Fonts of the whole plan that have `c`, nearest in cell size to the target first; ties keep the
// plan's order, so the choice never depends on the map's order.
std::vector<const std::string*> fontsBySize(const TargetSpec& target, const LoadedFonts& fonts,
                                            char32_t c) {
  std::vector<std::pair<int, const std::string*>> ranked;
  for (const TargetSpec& t : kTargets) {
    for (const SourceSpec& s : t.sources) {
      if (s.file == nullptr) break;
      const auto it = fonts.find(s.file);
      // Skip ranges belong to a source entry, not to its file, so a file refused through one entry
      // can still be accepted through another.
      if (it == fonts.end() || s.skips(c) || it->second.find(c) == nullptr) continue;
      // A difference in height counts more than any difference in width.
      const int distance = std::abs(it->second.height - target.height) * 64 +
                           std::abs(it->second.width - target.width);
      bool seen = false;
      for (const auto& r : ranked) seen = seen || *r.second == it->first;
      if (!seen) ranked.emplace_back(distance, &it->first);
    }
  }
  // For a 10x20 target, a 9x18 font scores 2 * 64 + 1 = 129 and a 6x20 font scores 4, so the 6x20
  // font comes first.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const std::string*> names;
  for (const auto& r : ranked) names.push_back(r.second);
  return names;
}

Bitmap chooseGlyph(const TargetSpec& target, const LoadedFonts& fonts, char32_t c,
                   GlyphOrigin& origin) {
  Bitmap out;
  if (isBlankCharacter(c)) {
    origin = {GlyphOrigin::Blank, ""};
    return Bitmap(target.width, target.height);
  }
  const GlyphKind kind = glyphKind(c);
  for (const SourceSpec& s : target.sources) {
    if (s.file == nullptr) break;
    const Bitmap* glyph = s.skips(c) ? nullptr : fonts.at(s.file).find(c);
    // fitGlyph replaces out with an empty cell before anything else, so a source that failed
    // leaves no pixels behind for the next.
    if (glyph != nullptr && fitGlyph(*glyph, kind, s.placement, target.width, target.height, out)) {
      origin = {GlyphOrigin::Planned, s.file};
      return out;
    }
  }
  const auto candidates = fontsBySize(target, fonts, c);
  for (const std::string* name : candidates) {
    const SourceFont& font = fonts.at(*name);
    const Placement p = centred(font.width, font.height, target.width, target.height);
    if (fitGlyph(*font.find(c), kind, p, target.width, target.height, out)) {
      origin = {GlyphOrigin::Borrowed, *name};
      return out;
    }
  }
  // Every candidate has the character but none fits unscaled, so the nearest one is resampled.
  if (!candidates.empty()) {
    origin = {GlyphOrigin::Scaled, *candidates.front()};
    return scaleGlyph(*fonts.at(*candidates.front()).find(c), kind, target.width, target.height);
  }
  origin = {GlyphOrigin::Missing, ""};
  return Bitmap(target.width, target.height);
}

}  // namespace

std::vector<Bitmap> buildGlyphSet(const TargetSpec& target, const LoadedFonts& fonts,
                                  std::vector<GlyphOrigin>& origins) {
  std::vector<Bitmap> glyphs(kGlyphCount);
  origins.assign(kGlyphCount, GlyphOrigin{});
  for (int g = 0; g < kGlyphCount; ++g) {
    glyphs[size_t(g)] = chooseGlyph(target, fonts, glyphCharacter(g), origins[size_t(g)]);
  }
  return glyphs;
}

}  // namespace ovra::fontgen
