#pragma once
// The character tables of the search: for each byte its folded (lower-case) form, its classes and
// the index of the plain letter its accent reduces to. One table for OEM text (code page 437), one
// for ANSI text (Windows-1252).

#include <array>
#include <cstddef>
#include <cstdint>

namespace ovra::viewer::transform {

// Class bits, as the class elements of a pattern carry them.
constexpr uint8_t kClassDelimiter = 0x01;
constexpr uint8_t kClassDecimal = 0x02;
constexpr uint8_t kClassHex = 0x04;
constexpr uint8_t kClassWhite = 0x08;
constexpr uint8_t kClassAny = 0x0F;

// Entry bits 0-7 the folded byte, 8-11 the classes, 12-15 the reduction index (0: none).
using CharTable = std::array<uint16_t, 256>;

// Reduction index i (1 to 12) names the i-th of these letters.
constexpr char kReductionLetters[] = "aeiouycsdbzn";

extern const CharTable OemCharTable;
extern const CharTable AnsiCharTable;

enum class CharSet : uint8_t { Oem, Ansi };
inline const CharTable& charTable(CharSet set) { return set == CharSet::Ansi ? AnsiCharTable : OemCharTable; }

inline uint8_t foldedByte(uint16_t entry) { return uint8_t(entry); }
inline uint8_t classesOf(uint16_t entry) { return uint8_t((entry >> 8) & 0x0F); }
inline uint8_t reductionIndex(uint16_t entry) { return uint8_t(entry >> 12); }
// The letter an accented byte reduces to, or its folded byte when it has none.
inline uint8_t reducedByte(uint16_t entry) {
  const uint8_t index = reductionIndex(entry);
  return index ? uint8_t(kReductionLetters[index - 1]) : foldedByte(entry);
}

}  // namespace ovra::viewer::transform
