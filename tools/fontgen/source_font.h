#pragma once
// A fixed-cell bitmap font as read from a package's font file: every glyph is a whole cell
// (width x height), its pixels already placed where the font puts them, keyed by Unicode.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/fontgen/bitmap.h"

namespace ovra::fontgen {

struct SourceFont {
  int width = 0;
  int height = 0;
  std::unordered_map<char32_t, Bitmap> glyphs;

  const Bitmap* find(char32_t codePoint) const {
    const auto it = glyphs.find(codePoint);
    return it == glyphs.end() ? nullptr : &it->second;
  }
};

// The PCF format of X11 fonts (Unicode-encoded fonts only: the encoding is the code point).
bool parsePcf(const std::vector<uint8_t>& bytes, SourceFont& font);

// The PC screen font format of the Linux console, versions 1 and 2, with its Unicode table.
bool parsePsf(const std::vector<uint8_t>& bytes, SourceFont& font);

// Reads a font file as shipped (.pcf, .pcf.gz, .psf, .psf.gz), choosing the parser by name.
bool loadFont(const std::string& path, SourceFont& font);

}  // namespace ovra::fontgen
