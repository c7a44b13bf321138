// The pattern compiler, the replacement compiler and the character tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/transform/search_pattern.h"

namespace ovra::viewer::transform {
namespace {

// One argument text and what compiling it must give. In rows that must not compile, the fields
// after the verdict are fillers and are not compared.
struct PatternCase {
  const char* text;  // the argument with what follows it
  char caseLetter;
  bool compiles;
  // Plain bytes stay below 0x100. The others lie above it: \b is 0x101, \d 0x102, \h 0x104, \s
  // 0x108 and the bare dot 0x10F.
  std::vector<PatternElement> elements;
  // A boundary alone sets hasClass too, as the row "\bx," shows.
  bool leading, trailing, hasClass;
  size_t consumed;  // bytes read, through the closing comma
};

// Folding happens while compiling: "AbC" becomes abc under 'o' and stays as typed under 'y'. A
// byte given as \x41 is exempt and stays 0x41 even under 'o'. The capitals 'O' and 'A' also strip
// accents, so 0x82 becomes 'e'. A \b may stand only at either end and needs another element beside
// it, and a carriage return before the closing comma refuses the pattern.
const PatternCase kPatterns[] = {
    {"abc,rest", 'y', true, {'a', 'b', 'c'}, false, false, false, 4},
    {"AbC,", 'o', true, {'a', 'b', 'c'}, false, false, false, 4},
    {"AbC,", 'y', true, {'A', 'b', 'C'}, false, false, false, 4},
    {"\x82\x90,", 'O', true, {'e', 'e'}, false, false, false, 3},
    {"\x82\x90,", 'o', true, {0x82, 0x82}, false, false, false, 3},
    {"\xC9\xDF,", 'a', true, {0xE9, 's'}, false, false, false, 3},
    {"\xC9\xDF,", 'A', true, {'e', 's'}, false, false, false, 3},
    {"a.\\s\\d\\h,", 'y', true, {'a', 0x10F, 0x108, 0x102, 0x104}, false, false, true, 9},
    {"\\,\\.\\\\\\t\\f\\l\\c,", 'y', true, {',', '.', '\\', 9, 12, 10, 13}, false, false, false, 15},
    {"\\x41\\xfF\\x0d,", 'o', true, {0x41, 0xFF, 0x0D}, false, false, false, 13},
    {"\\bword\\b,", 'y', true, {0x101, 'w', 'o', 'r', 'd', 0x101}, true, true, true, 9},
    {"\\bx,", 'y', true, {0x101, 'x'}, true, false, true, 4},
    {"x\\b,", 'y', true, {'x', 0x101}, false, true, true, 4},
    {"\\b,", 'y', false, {}, false, false, false, 0},
    {"\\b\\b,", 'y', false, {}, false, false, false, 0},
    {"\\b\\b\\b,", 'y', false, {}, false, false, false, 0},
    {"a\\bb,", 'y', false, {}, false, false, false, 0},
    {"\\bx\\by,", 'y', false, {}, false, false, false, 0},
    {",", 'y', false, {}, false, false, false, 0},
    {"abc\r,", 'y', false, {}, false, false, false, 0},
    {"abc", 'y', false, {}, false, false, false, 0},
    {"\\q,", 'y', false, {}, false, false, false, 0},
    {"\\o,", 'y', false, {}, false, false, false, 0},
    {"\\S,", 'y', false, {}, false, false, false, 0},
    {"\\x4,", 'y', false, {}, false, false, false, 0},
    {"\\xg0,", 'y', false, {}, false, false, false, 0},
};

TEST(PatternCompiler, ReadsElementsFlagsAndTheClosingComma) {
  for (const PatternCase& c : kPatterns) {
    SCOPED_TRACE(c.text);
    CaseMode mode;
    ASSERT_TRUE(setCaseMode(uint8_t(c.caseLetter), CharSet::Oem, mode));
    CommandLine line(c.text);
    SearchPattern p;
    ASSERT_EQ(compilePattern(line, mode, p), c.compiles);
    if (!c.compiles) continue;
    // Only the first length entries belong to the pattern, so the rest of the array is left out of
    // the comparison.
    EXPECT_EQ(std::vector<PatternElement>(p.elements.begin(), p.elements.begin() + p.length), c.elements);
    EXPECT_EQ(p.leadingBoundary, c.leading);
    EXPECT_EQ(p.trailingBoundary, c.trailing);
    EXPECT_EQ(p.hasClass, c.hasClass);
    // The reader must stop just past the closing comma, because the next field is read from there:
    // "abc,rest" leaves it at 4.
    EXPECT_EQ(line.position(), c.consumed);
  }
}

// The limit counts elements, not characters: the two characters of \d are one element, here the
// 124th, and it is refused.
TEST(PatternCompiler, TakesAtMost123Elements) {
  CaseMode mode;
  SearchPattern p;
  const std::string longest = std::string(123, 'a') + ",", tooLong = std::string(123, 'a') + "\\d,";
  CommandLine longestLine(longest), tooLongLine(tooLong);
  EXPECT_TRUE(compilePattern(longestLine, mode, p));
  EXPECT_EQ(p.length, 123);
  EXPECT_FALSE(compilePattern(tooLongLine, mode, p));
}

// 'y' keeps the table passed in, whereas the letters O and A choose their own whatever was passed.
// Upper case adds the accent reduction.
TEST(PatternCompiler, CaseFieldsChooseTablesAndAccents) {
  CaseMode mode;
  EXPECT_TRUE(setCaseMode('y', CharSet::Ansi, mode));
  EXPECT_EQ(mode.table, CharSet::Ansi);
  EXPECT_FALSE(mode.reduceAccents);
  EXPECT_TRUE(setCaseMode('O', CharSet::Ansi, mode));
  EXPECT_EQ(mode.table, CharSet::Oem);
  EXPECT_TRUE(mode.reduceAccents);
  EXPECT_TRUE(setCaseMode('A', CharSet::Oem, mode));
  EXPECT_EQ(mode.table, CharSet::Ansi);
  for (char bad : {'n', 'Z', '1', ','}) EXPECT_FALSE(setCaseMode(uint8_t(bad), CharSet::Oem, mode)) << bad;
}

struct ReplacementCase {
  const char* text;
  bool compiles;
  std::string bytes;
  bool extract;
};

// Replacement bytes are taken as typed, with no case folding. Whatever stands for more than one
// byte, such as a bare dot, \s or \d, is refused, because there would be no single byte to write;
// an escaped dot is fine.
const ReplacementCase kReplacements[] = {
    {",", true, "", false},
    {"AbC,", true, "AbC", false},
    {"\\c\\l,", true, "\r\n", false},
    {"\\o,", true, "", true},
    {"\\o--\\x41,", true, "--A", true},
    {"\\,\\.\\\\\\t\\f,", true, ",.\\\t\f", false},
    {"a.b,", false, "", false},
    {"\\s,", false, "", false},
    {"\\d,", false, "", false},
    {"\\h,", false, "", false},
    {"\\b,", false, "", false},
    {"\\q,", false, "", false},
    {"abc\r", false, "", false},
    {"abc", false, "", false},
};

TEST(ReplacementCompiler, ReadsLiteralBytesAndTheExtractMark) {
  for (const ReplacementCase& c : kReplacements) {
    SCOPED_TRACE(c.text);
    CommandLine line(c.text);
    Replacement r;
    ASSERT_EQ(compileReplacement(line, r), c.compiles);
    if (!c.compiles) continue;
    // The extract mark sets a flag and adds no byte, so "\o--\x41," yields the three bytes "--A".
    EXPECT_EQ(std::string(r.bytes.begin(), r.bytes.begin() + r.length), c.bytes);
    EXPECT_EQ(r.extractMatches, c.extract);
  }
}

// The mark takes up one item although it stores no byte: 122 letters and \o make 123 and pass, 123
// letters and \o make 124 and fail.
TEST(ReplacementCompiler, CountsTheExtractMarkAmongThe123Items) {
  Replacement r;
  const std::string full = std::string(122, 'x') + "\\o,", over = std::string(123, 'x') + "\\o,";
  CommandLine fullLine(full), overLine(over);
  EXPECT_TRUE(compileReplacement(fullLine, r));
  EXPECT_FALSE(compileReplacement(overLine, r));
}

// Expected contents of one table entry, which packs the folded byte, the class bits and a
// reduction index into 16 bits.
struct TableCase {
  CharSet set;
  uint8_t byte;
  uint8_t folded;
  uint8_t classes;
  char reduced;  // 0: none
};

// The same byte can differ between the tables: 0xA0 is a letter reducing to 'a' in Oem but a white
// delimiter in Ansi. Folding and reduction are separate too: Oem 0x9A folds to 0x81, still
// accented, and reduces to 'u'.
const TableCase kTableCases[] = {
    {CharSet::Oem, 'A', 'a', kClassHex, 'a'},      {CharSet::Oem, 'F', 'f', kClassHex, 0},
    {CharSet::Oem, 'N', 'n', 0, 'n'},              {CharSet::Oem, 'g', 'g', 0, 0},
    {CharSet::Oem, '_', '_', kClassDelimiter | kClassWhite, 0},
    {CharSet::Oem, '\r', '\r', kClassDelimiter, 0}, {CharSet::Oem, '5', '5', kClassDecimal | kClassHex, 0},
    {CharSet::Oem, 0x80, 0x87, 0, 'c'},            {CharSet::Oem, 0x9A, 0x81, 0, 'u'},
    {CharSet::Oem, 0x92, 0x91, 0, 'e'},            {CharSet::Oem, 0xA5, 0xA4, 0, 'n'},
    {CharSet::Oem, 0xFC, 0xFC, kClassDelimiter, 'n'}, {CharSet::Oem, 0xB0, 0xB0, kClassDelimiter, 0},
    {CharSet::Oem, 0xA0, 0xA0, 0, 'a'},
    {CharSet::Ansi, 0xA0, 0xA0, kClassDelimiter | kClassWhite, 0},
    {CharSet::Ansi, 0xA9, 0xA9, kClassDelimiter, 'c'}, {CharSet::Ansi, 0xDF, 's', 0, 's'},
    {CharSet::Ansi, 0x9F, 0xFF, 0, 'y'},           {CharSet::Ansi, 0xC6, 0xE6, 0, 'e'},
    {CharSet::Ansi, 0xDE, 0xFE, 0, 'b'},           {CharSet::Ansi, 0xD7, 0xD7, kClassDelimiter, 0},
    {CharSet::Ansi, 0x8A, 0x9A, 0, 's'},           {CharSet::Ansi, 0x80, 0x80, kClassDelimiter, 0},
};

TEST(CharTables, HoldTheFoldingClassesAndReductions) {
  for (const TableCase& c : kTableCases) {
    SCOPED_TRACE(std::to_string(int(c.set)) + ":" + std::to_string(c.byte));
    const uint16_t entry = charTable(c.set)[c.byte];
    EXPECT_EQ(foldedByte(entry), c.folded);
    EXPECT_EQ(classesOf(entry), c.classes);
    // The stored index counts from 1 so that 0 can mean no reduction; it must be tested before 1
    // is subtracted, or entry -1 would be read.
    EXPECT_EQ(reductionIndex(entry) ? kReductionLetters[reductionIndex(entry) - 1] : 0, c.reduced);
  }
}

TEST(CharTables, AgreeBelow0x80AndFoldCapitalsToLowerCase) {
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(OemCharTable[size_t(b)], AnsiCharTable[size_t(b)]) << b;
  for (int b = 'A'; b <= 'Z'; ++b) {
    EXPECT_EQ(foldedByte(OemCharTable[size_t(b)]), b + 0x20);
    // A capital and its small letter must reduce alike, or they would no longer match each other
    // once accents are stripped.
    EXPECT_EQ(reducedByte(OemCharTable[size_t(b)]), reducedByte(OemCharTable[size_t(b + 0x20)]));
  }
  // Every fold lands on a byte that folds to itself.
  for (CharSet set : {CharSet::Oem, CharSet::Ansi})
    for (int b = 0; b < 256; ++b) {
      // For example, Ansi 0x9F folds to 0xFF, which must stay 0xFF, so folding a byte twice gives
      // the same result as folding it once.
      const uint8_t f = foldedByte(charTable(set)[size_t(b)]);
      EXPECT_EQ(foldedByte(charTable(set)[f]), f) << b;
    }
}

}  // namespace
}  // namespace ovra::viewer::transform
