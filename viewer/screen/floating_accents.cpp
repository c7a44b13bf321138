/*
 * Finds the accented character for an accent and the letter typed after it. The accent picks a row
 * of the table, the glyph set and the letter's case pick one of that row's four result lists, and
 * the letter's position in kLower or kUpper picks the byte. A 0 in a list means the pair does not
 * combine.
 */
#include "viewer/screen/floating_accents.h"

#include <array>
#include <string_view>

namespace ovra::viewer::screen {
namespace {

// A letter's position here is its index in each Results list, so both strings must keep the same
// order and the length kLetters.
constexpr std::string_view kLower = "aeioubcdnpsyz?!";
constexpr std::string_view kUpper = "AEIOUBCDNPSYZ?!";
constexpr size_t kLetters = 15;

using Results = std::array<uint8_t, kLetters>;

struct AccentRow {
  char accent;
  Results ansiLower, ansiUpper, oemLower, oemUpper;
};

// Stands for a list in which no letter combines, as for '^' with OEM capitals.
constexpr Results kNone{};

constexpr AccentRow kAccentRows[] = {
    {'@',
     {0xaa, 0, 0, 0xba, 0, 0, 0xa9, 0, 0, 0xa7, 0, 0, 0, 0, 0},
     {0xaa, 0, 0, 0xba, 0, 0, 0xa9, 0, 0, 0xa7, 0, 0, 0, 0, 0},
     {0xa6, 0, 0, 0xa7, 0, 0, 0, 0, 0, 0x15, 0, 0, 0, 0, 0},
     {0xa6, 0, 0, 0xa7, 0, 0, 0, 0, 0, 0x15, 0, 0, 0, 0, 0}},
    {'^',
     {0xe2, 0xea, 0xee, 0xf4, 0xfb, 0, 0, 0, 0, 0, 0x9a, 0, 0x9e, 0, 0},
     {0xc2, 0xca, 0xce, 0xd4, 0xdb, 0, 0, 0, 0, 0, 0x8a, 0, 0x8e, 0, 0},
     {0x83, 0x88, 0x8c, 0x93, 0x96, 0, 0, 0, 0, 0, 0, 0, 0x7a, 0, 0},
     kNone},
    {'\'',
     {0xe1, 0xe9, 0xed, 0xf3, 0xfa, 0xfe, 0, 0xf0, 0, 0, 0, 0xfd, 0, 0, 0},
     {0xc1, 0xc9, 0xcd, 0xd3, 0xda, 0xde, 0, 0xd0, 0, 0, 0, 0xdd, 0, 0, 0},
     {0xa0, 0x82, 0xa1, 0xa2, 0xa3, 0, 0, 0, 0, 0, 0, 0x79, 0, 0, 0},
     {0, 0x90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {'`',
     {0xe0, 0xe8, 0xec, 0xf2, 0xf9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0xc0, 0xc8, 0xcc, 0xd2, 0xd9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     {0x85, 0x8a, 0x8d, 0x95, 0x97, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
     kNone},
    {'~',
     {0xe3, 0, 0, 0xf5, 0, 0, 0, 0, 0xf1, 0, 0, 0, 0, 0, 0},
     {0xc3, 0, 0, 0xd5, 0, 0, 0, 0, 0xd1, 0, 0, 0, 0, 0, 0},
     {0x83, 0, 0, 0x93, 0, 0, 0, 0, 0xa4, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 0, 0, 0, 0, 0xa5, 0, 0, 0, 0, 0, 0}},
    {':',
     {0xe4, 0xeb, 0xef, 0xf6, 0xfc, 0xdf, 0, 0, 0, 0, 0, 0xff, 0, 0, 0},
     {0xc4, 0xcb, 0xcf, 0xd6, 0xdc, 0xdf, 0, 0, 0, 0, 0, 0x9f, 0, 0, 0},
     {0x84, 0x89, 0x8b, 0x94, 0x81, 0xe1, 0, 0, 0, 0, 0, 0x98, 0, 0, 0},
     {0x8e, 0, 0, 0x99, 0x9a, 0xe1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {',',
     {0xe6, 0x80, 0, 0x9c, 0, 0, 0xe7, 0, 0xf1, 0xa3, 0, 0, 0, 0xbf, 0xa1},
     {0xc6, 0x80, 0, 0x8c, 0, 0, 0xc7, 0, 0xd1, 0xa3, 0, 0, 0, 0xbf, 0xa1},
     {0x91, 0xee, 0, 0, 0, 0, 0x87, 0, 0xa3, 0x9c, 0, 0, 0, 0xa8, 0xad},
     {0x92, 0xee, 0, 0, 0, 0, 0x80, 0, 0xa4, 0x9c, 0, 0, 0, 0xa8, 0xad}},
};

}  // namespace

// With '\'' and 'e' in ANSI the index is 1 and the result 0xe9; 'E' in OEM gives 0x90.
uint8_t combineAccent(char accent, uint8_t letter, bool ansi) {
  for (const AccentRow& row : kAccentRows) {
    if (row.accent != accent) continue;
    // '?' and '!' stand in both strings, so they are found here and use the lower-case lists. A
    // letter of 0 matches nothing, because the view leaves out the literal's terminator.
    if (const size_t i = kLower.find(char(letter)); i != std::string_view::npos)
      return (ansi ? row.ansiLower : row.oemLower)[i];
    if (const size_t i = kUpper.find(char(letter)); i != std::string_view::npos)
      return (ansi ? row.ansiUpper : row.oemUpper)[i];
    return 0;
  }
  return 0;
}

}  // namespace ovra::viewer::screen
