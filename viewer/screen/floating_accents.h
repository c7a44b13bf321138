#pragma once
// Floating accents of the data entry line: an accent typed first combines with the next letter
// into the accented character of the glyph set in use (OEM or ANSI).

#include <cstdint>

namespace ovra::viewer::screen {

// The seven accent characters, in table order.
constexpr char kAccentCharacters[] = {'@', '^', '\'', '`', '~', ':', ','};

// The character that `accent` followed by `letter` gives in the OEM or ANSI glyph set; 0 when
// they do not combine (the letters are "aeioubcdnpsyz?!" and their upper-case forms).
uint8_t combineAccent(char accent, uint8_t letter, bool ansi);

}  // namespace ovra::viewer::screen
