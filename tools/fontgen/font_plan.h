#pragma once
// The eight cell sizes of the font file, in file order, and for each the package fonts its glyphs
// come from, first choice first, with where each source cell sits in the target cell.

#include <cstddef>

#include "tools/fontgen/glyph_fitting.h"

namespace ovra::fontgen {

// The folders the packages install their fonts in; the generator can be pointed elsewhere.
enum class FontFolder { X11Misc, Console };

// Characters not to take from a source, because its glyphs for them are wrong.
struct CharRange {
  char32_t first = 1;
  char32_t last = 0;  // empty by default
  bool contains(char32_t c) const { return c >= first && c <= last; }
};

struct SourceSpec {
  FontFolder folder = FontFolder::X11Misc;
  const char* file = nullptr;  // nullptr ends a target's list
  Placement placement;
  CharRange skip[2];  // characters taken from another source

  bool skips(char32_t c) const { return skip[0].contains(c) || skip[1].contains(c); }
};

constexpr size_t kMaxSourcesPerSize = 3;

struct TargetSpec {
  const char* name;  // two digits of width, two of height
  int width;
  int height;
  SourceSpec sources[kMaxSourcesPerSize];
};

constexpr size_t kTargetCount = 8;
extern const TargetSpec kTargets[kTargetCount];

}  // namespace ovra::fontgen
