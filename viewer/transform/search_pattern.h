#pragma once
// The pattern language of Qsear and Qrepl: escape sequences, the classes ".", \s, \d, \h and the
// word boundary \b, case and accent modes; and Qrepl's replacement text.

#include <array>
#include <cstdint>

#include "viewer/transform/char_tables.h"
#include "viewer/transform/command_line.h"

namespace ovra::viewer::transform {

constexpr size_t kMaxPatternElements = 123;

// 0x0000-0x00FF a literal byte; kClassElement plus class bits a class.
using PatternElement = uint16_t;
constexpr PatternElement kClassElement = 0x0100;
constexpr PatternElement kAnyByte = kClassElement | kClassAny;
constexpr PatternElement kWordBoundary = kClassElement | kClassDelimiter;

inline bool isClass(PatternElement e) { return (e & kClassElement) != 0; }

struct SearchPattern {
  std::array<PatternElement, kMaxPatternElements> elements{};
  uint8_t length = 0;  // also the length of every match
  bool leadingBoundary = false;
  bool trailingBoundary = false;
  bool hasClass = false;
};

// How literal bytes compare: "y" exact, "o"/"a" folded through the table, with `reduceAccents`
// reduced to the plain letter. `table` also decides the class tests.
struct CaseMode {
  uint8_t mode = 'y';
  bool reduceAccents = false;
  CharSet table = CharSet::Oem;
};

// The case field's first character as typed: "y" keeps `preselected`, "o" and "a" choose their
// table; an upper-case letter reduces accents. False for any other letter.
bool setCaseMode(uint8_t field, CharSet preselected, CaseMode& mode);

// The byte a file byte is compared as under `mode`.
inline uint8_t comparedForm(const CaseMode& mode, uint8_t c) {
  if (mode.mode == 'y') return c;
  const uint16_t entry = charTable(mode.table)[c];
  return mode.reduceAccents ? reducedByte(entry) : foldedByte(entry);
}

// Reads a pattern up to and including its closing comma. False on a syntax error: a bad or
// misplaced escape, a carriage return before the comma, no element, \b alone or twice alone, a
// 124th element.
bool compilePattern(CommandLine& line, const CaseMode& mode, SearchPattern& pattern);

// Qrepl's argto: literal bytes (escapes allowed, no classes), and \o for extraction.
struct Replacement {
  std::array<uint8_t, kMaxPatternElements> bytes{};
  uint8_t length = 0;
  bool extractMatches = false;
};

bool compileReplacement(CommandLine& line, Replacement& replacement);

}  // namespace ovra::viewer::transform
