// The matcher against the plain reference on random files and patterns (fixed seed), and the
// compare rules of the case and accent modes.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pattern_reference.h"
#include "random_patterns.h"
#include "viewer/transform/matcher.h"

namespace ovra::viewer::transform {
namespace {

bool compile(const std::string& text, char caseLetter, CharSet preselected, SearchPattern& pattern, CaseMode& mode) {
  if (!setCaseMode(uint8_t(caseLetter), preselected, mode)) return false;
  CommandLine line(text);
  return compilePattern(line, mode, pattern);
}

TEST(Matcher, FindsWhatTheReferenceFindsOnRandomFilesAndPatterns) {
  std::mt19937 random(20261215);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    SearchPattern pattern;
    CaseMode mode;
    const std::string text = reference::randomPatternText(random, 1 + random() % 6);
    if (!compile(text, reference::randomCaseLetter(random), random() % 2 ? CharSet::Ansi : CharSet::Oem, pattern, mode))
      continue;
    Matcher matcher;
    buildMatcher(pattern, mode, matcher);
    // The file exactly as large as the scan may read, so that a read past it is caught by ASan.
    const std::string file = reference::randomFile(random, pattern.length + random() % 300);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    const size_t lastStart = bytes.size() - pattern.length;
    for (size_t from = 0; from <= lastStart; from += 1 + random() % 7) {
      const int64_t expected = reference::find(pattern, mode, bytes.data(), int64_t(from), int64_t(lastStart));
      const size_t found = findNextMatch(matcher, bytes.data(), from, lastStart);
      ASSERT_EQ(found == kNoMatch ? -1 : int64_t(found), expected) << "pattern " << text << " from " << from;
      ++compared;
    }
  }
  EXPECT_GT(compared, 10000);
}

TEST(Matcher, NeverReadsBeyondTheLastStartsMatch) {
  // A long literal whose anchors the SIMD scan loads in blocks of 16: nothing after the data.
  const std::string needle = "zzzzzzzzzzzzzzzzzzzq";
  SearchPattern pattern;
  CaseMode mode;
  ASSERT_TRUE(compile(needle + ",", 'y', CharSet::Oem, pattern, mode));
  Matcher matcher;
  buildMatcher(pattern, mode, matcher);
  for (size_t size = needle.size(); size < needle.size() + 40; ++size) {
    std::vector<uint8_t> bytes(size, 'z');
    std::copy(needle.begin(), needle.end(), bytes.end() - needle.size());
    EXPECT_EQ(findNextMatch(matcher, bytes.data(), 0, size - needle.size()), size - needle.size());
  }
}

struct CompareCase {
  char caseLetter;
  const char* pattern;
  uint8_t fileByte;
  bool matches;
};

const CompareCase kCompareCases[] = {
    // e acute of code page 437 (0x82): reduced in "O", folded in "o", exact in "y" and "Y".
    {'O', "\x82,", 0x65, true}, {'O', "\x82,", 0x45, true}, {'O', "\x82,", 0x88, true},
    {'o', "\x82,", 0x82, true}, {'o', "\x82,", 0x90, true}, {'o', "\x82,", 0x65, false},
    {'y', "\x82,", 0x82, true}, {'y', "\x82,", 0x90, false}, {'Y', "\x82,", 0x90, false},
    {'a', "E,", 'e', true}, {'a', "\xC9,", 0xE9, true}, {'A', "e,", 0xC9, true}, {'a', "e,", 0xC9, false},
    // An escaped capital is not folded: it matches nothing when folding.
    {'o', "\\x41,", 'A', false}, {'o', "\\x41,", 'a', false}, {'y', "\\x41,", 'A', true},
    // Classes: \s is tab, space and "_" but no line end; \b any delimiter; \h hex digits.
    {'y', "\\s,", '_', true}, {'y', "\\s,", '\r', false}, {'y', "\\s,", '\n', false},
    {'y', "\\d,", '7', true}, {'y', "\\d,", 'a', false}, {'y', "\\h,", 'F', true}, {'y', "\\h,", 'g', false},
    {'y', ".,", 0x00, true},
};

TEST(Matcher, ComparesBytesAsTheCaseModeSays) {
  for (const CompareCase& c : kCompareCases) {
    SCOPED_TRACE(std::string(1, c.caseLetter) + " " + c.pattern + " " + std::to_string(c.fileByte));
    SearchPattern pattern;
    CaseMode mode;
    ASSERT_TRUE(compile(c.pattern, c.caseLetter, CharSet::Oem, pattern, mode));
    Matcher matcher;
    buildMatcher(pattern, mode, matcher);
    const uint8_t data[2] = {c.fileByte, 0};
    EXPECT_EQ(findNextMatch(matcher, data, 0, 0) == 0, c.matches);
  }
}

TEST(Matcher, TheWordBoundaryMatchesEveryDelimiterOfTheTable) {
  SearchPattern pattern;
  CaseMode mode;
  ASSERT_TRUE(compile("x\\b,", 'y', CharSet::Ansi, pattern, mode));
  Matcher matcher;
  buildMatcher(pattern, mode, matcher);
  const uint8_t nbsp[2] = {'x', 0xA0};  // a delimiter in the ANSI table only
  EXPECT_EQ(findNextMatch(matcher, nbsp, 0, 0), 0u);
  ASSERT_TRUE(compile("x\\b,", 'y', CharSet::Oem, pattern, mode));
  buildMatcher(pattern, mode, matcher);
  EXPECT_EQ(findNextMatch(matcher, nbsp, 0, 0), kNoMatch);  // 0xA0 is a letter in the OEM table
}

}  // namespace
}  // namespace ovra::viewer::transform
