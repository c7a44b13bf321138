/*
 * Builds two lookup tables, for OEM and ANSI text, that hold a byte's fold, classes and reduction
 * letter in one 16-bit entry. applyRows expands short lists of byte ranges, and buildTable joins
 * the shared ASCII half with the upper half of one code page. A byte outside every row would keep
 * the entry 0 and so fold to 0x00, which is why the rows must leave no gap.
 */
#include "viewer/transform/char_tables.h"

namespace ovra::viewer::transform {
namespace {

// One row: bytes `first` to `last`, folded to `fold` + (byte - `first`) (0: each to itself), with a
// reduction letter (0: none) and classes.
struct Row {
  uint8_t first, last, fold;
  char reduction;
  uint8_t classes;
};

constexpr uint8_t D = kClassDelimiter;
// White bytes carry the delimiter bit too, so a test for delimiters also finds them.
constexpr uint8_t W = kClassDelimiter | kClassWhite;

// Bytes 0x00 to 0x7F, the same in both tables.
constexpr Row kAsciiRows[] = {
    {0x00, 0x08, 0, 0, D}, {0x09, 0x09, 0, 0, W}, {0x0A, 0x1F, 0, 0, D}, {0x20, 0x20, 0, 0, W},
    {0x21, 0x2F, 0, 0, D}, {'0', '9', 0, 0, kClassDecimal | kClassHex}, {0x3A, 0x40, 0, 0, D},
    {'A', 'A', 'a', 'a', kClassHex}, {'B', 'B', 'b', 'b', kClassHex}, {'C', 'C', 'c', 'c', kClassHex},
    {'D', 'D', 'd', 'd', kClassHex}, {'E', 'E', 'e', 'e', kClassHex}, {'F', 'F', 'f', 0, kClassHex},
    {'G', 'Z', 'g', 0, 0}, {0x5B, 0x5E, 0, 0, D}, {0x5F, 0x5F, 0, 0, W}, {0x60, 0x60, 0, 0, D},
    {'a', 'a', 0, 'a', kClassHex}, {'b', 'b', 0, 'b', kClassHex}, {'c', 'c', 0, 'c', kClassHex},
    {'d', 'd', 0, 'd', kClassHex}, {'e', 'e', 0, 'e', kClassHex}, {'f', 'f', 0, 0, kClassHex},
    {'g', 'z', 0, 0, 0}, {0x7B, 0x7F, 0, 0, D},
};

// Letters G to Z (either case) that reduce to themselves.
constexpr char kReducingLetters[] = "inosuyz";

// Capitals fold to the code of their small letter, as 0x9A to 0x81, and both reduce to u.
constexpr Row kOemRows[] = {
    {0x80, 0x80, 0x87, 'c', 0}, {0x81, 0x81, 0, 'u', 0}, {0x9A, 0x9A, 0x81, 'u', 0},
    {0x82, 0x82, 0, 'e', 0}, {0x90, 0x90, 0x82, 'e', 0}, {0x83, 0x86, 0, 'a', 0},
    {0x8E, 0x8E, 0x84, 'a', 0}, {0x8F, 0x8F, 0x86, 'a', 0}, {0x87, 0x87, 0, 'c', 0},
    {0x88, 0x8A, 0, 'e', 0}, {0x8B, 0x8D, 0, 'i', 0}, {0x91, 0x91, 0, 'e', 0},
    {0x92, 0x92, 0x91, 'e', 0}, {0x93, 0x95, 0, 'o', 0}, {0x99, 0x99, 0x94, 'o', 0},
    {0x96, 0x97, 0, 'u', 0}, {0x98, 0x98, 0, 'y', 0}, {0x9B, 0x9B, 0, 'c', 0},
    {0x9C, 0x9F, 0, 0, D}, {0xA0, 0xA0, 0, 'a', 0}, {0xA6, 0xA6, 0, 'a', 0},
    {0xA1, 0xA1, 0, 'i', 0}, {0xA2, 0xA2, 0, 'o', 0}, {0xA7, 0xA7, 0, 'o', 0},
    {0xA3, 0xA3, 0, 'u', 0}, {0xA4, 0xA4, 0, 'n', 0}, {0xA5, 0xA5, 0xA4, 'n', 0},
    {0xA8, 0xFB, 0, 0, D}, {0xFC, 0xFC, 0, 'n', D}, {0xFD, 0xFF, 0, 0, D},
};

// 0xDF folds out of the upper half to s, and so matches both s and S.
constexpr Row kAnsiRows[] = {
    {0x80, 0x89, 0, 0, D}, {0x8B, 0x8B, 0, 0, D}, {0x8D, 0x8D, 0, 0, D}, {0x8F, 0x99, 0, 0, D},
    {0x9B, 0x9B, 0, 0, D}, {0x9D, 0x9D, 0, 0, D}, {0xA1, 0xA8, 0, 0, D}, {0xAB, 0xB9, 0, 0, D},
    {0xBB, 0xBF, 0, 0, D}, {0xD7, 0xD7, 0, 0, D}, {0xF7, 0xF7, 0, 0, D},
    {0x8A, 0x8A, 0x9A, 's', 0}, {0x9A, 0x9A, 0, 's', 0}, {0x8C, 0x8C, 0x9C, 'e', 0},
    {0x9C, 0x9C, 0, 'e', 0}, {0x8E, 0x8E, 0x9E, 'z', 0}, {0x9E, 0x9E, 0, 'z', 0},
    {0x9F, 0x9F, 0xFF, 'y', 0}, {0xFF, 0xFF, 0, 'y', 0}, {0xA0, 0xA0, 0, 0, W},
    {0xA9, 0xA9, 0, 'c', D}, {0xAA, 0xAA, 0, 'a', 0}, {0xBA, 0xBA, 0, 'o', 0},
    {0xC0, 0xC5, 0xE0, 'a', 0}, {0xC6, 0xC6, 0xE6, 'e', 0}, {0xC7, 0xC7, 0xE7, 'c', 0},
    {0xC8, 0xCB, 0xE8, 'e', 0}, {0xCC, 0xCF, 0xEC, 'i', 0}, {0xD0, 0xD0, 0xF0, 'd', 0},
    {0xD1, 0xD1, 0xF1, 'n', 0}, {0xD2, 0xD6, 0xF2, 'o', 0}, {0xD8, 0xD8, 0xF8, 'o', 0},
    {0xD9, 0xDC, 0xF9, 'u', 0}, {0xDD, 0xDD, 0xFD, 'y', 0}, {0xDE, 0xDE, 0xFE, 'b', 0},
    {0xDF, 0xDF, 's', 's', 0}, {0xE0, 0xE5, 0, 'a', 0}, {0xE6, 0xE6, 0, 'e', 0},
    {0xE8, 0xEB, 0, 'e', 0}, {0xE7, 0xE7, 0, 'c', 0}, {0xEC, 0xEF, 0, 'i', 0},
    {0xF0, 0xF0, 0, 'd', 0}, {0xF1, 0xF1, 0, 'n', 0}, {0xF2, 0xF6, 0, 'o', 0},
    {0xF8, 0xF8, 0, 'o', 0}, {0xF9, 0xFC, 0, 'u', 0}, {0xFD, 0xFD, 0, 'y', 0},
    {0xFE, 0xFE, 0, 'b', 0},
};

constexpr uint16_t reductionOf(char letter) {
  // Positions count from 1, so that 0 can mean no letter; a letter not in the list also gives 0.
  for (uint16_t i = 0; kReductionLetters[i]; ++i)
    if (kReductionLetters[i] == letter) return uint16_t(i + 1);
  return 0;
}

template <size_t N>
constexpr void applyRows(CharTable& table, const Row (&rows)[N]) {
  for (const Row& row : rows)
    for (int b = row.first; b <= row.last; ++b) {
      // For Z in the row that starts at G: 0x67 + (0x5A - 0x47) = 0x7A, which is z.
      const int fold = row.fold ? row.fold + (b - row.first) : b;
      // The fold takes the low byte, the classes bits 8 to 11 and the reduction bits 12 to 15, so
      // classes must stay below 16 and letter positions at most 15. The assignment replaces the
      // whole entry.
      table[size_t(b)] = uint16_t(fold | row.classes << 8 | reductionOf(row.reduction) << 12);
    }
}

template <size_t N>
constexpr CharTable buildTable(const Row (&highRows)[N]) {
  CharTable table{};
  applyRows(table, kAsciiRows);
  // G to Z and g to z: the letters of kReducingLetters reduce to themselves.
  for (const char* letter = kReducingLetters; *letter; ++letter) {
    const uint16_t reduction = uint16_t(reductionOf(*letter) << 12);
    // This has to follow the ASCII rows, which would overwrite the added bits. For n at 0x6E, the
    // capital is at 0x4E.
    table[size_t(*letter)] |= reduction;
    table[size_t(*letter - 0x20)] |= reduction;
  }
  applyRows(table, highRows);
  return table;
}

}  // namespace

// Above 0x7F the tables disagree: 0xE0 is a delimiter here but reduces to a in AnsiCharTable, so
// text needs the table of its own code page.
const CharTable OemCharTable = buildTable(kOemRows);
const CharTable AnsiCharTable = buildTable(kAnsiRows);

}  // namespace ovra::viewer::transform
