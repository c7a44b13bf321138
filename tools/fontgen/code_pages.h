#pragma once
// The two character sets of the font file, as Unicode: code page 437 for the OEM half (glyphs
// 0..255) and Windows-1252 for the ANSI half (glyphs 256..511). Codes 0x00..0x1F and 0x7F of both
// halves show the symbols that code page 437 gives them.

#include <cstdint>

namespace ovra::fontgen {

constexpr int kGlyphCount = 512;

// Windows-1252 leaves five codes undefined; they show the replacement character.
constexpr char32_t kUndefinedCharacter = 0xFFFD;

// The character glyph g (0..511) shows.
char32_t glyphCharacter(int glyph);

// Characters whose glyph is meant to be empty: NUL, space and no-break space.
inline bool isBlankCharacter(char32_t c) { return c == 0x0000 || c == 0x0020 || c == 0x00A0; }

}  // namespace ovra::fontgen
