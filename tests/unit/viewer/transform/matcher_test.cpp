// The matcher against the plain reference on random files and patterns (fixed seed), each of its
// scans against the portable one, and the compare rules of the case and accent modes.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "pattern_reference.h"
#include "random_patterns.h"
#include "viewer/transform/matcher.h"
#include "tests/unit/cpu_profiles.h"

namespace ovra::viewer::transform {
namespace {

// A pattern of the search language compiled for a case letter and character set, and its matcher.
struct Compiled {
  SearchPattern pattern;
  CaseMode mode;
  Matcher matcher;
};

bool compile(const std::string& text, char caseLetter, CharSet preselected, Compiled& c) {
  c = Compiled{};
  if (!setCaseMode(uint8_t(caseLetter), preselected, c.mode)) return false;
  CommandLine line(text);
  if (!compilePattern(line, c.mode, c.pattern)) return false;
  buildMatcher(c.pattern, c.mode, c.matcher);
  return true;
}

TEST(Matcher, FindsWhatTheReferenceFindsOnRandomFilesAndPatterns) {
  std::mt19937 random(20261215);
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    Compiled c;
    const std::string text = reference::randomPatternText(random, 1 + random() % 6);
    if (!compile(text, reference::randomCaseLetter(random), random() % 2 ? CharSet::Ansi : CharSet::Oem, c)) continue;
    const SearchPattern& pattern = c.pattern;
    const Matcher& matcher = c.matcher;
    // The file exactly as large as the scan may read, so that a read past it is caught by ASan.
    const std::string file = reference::randomFile(random, pattern.length + random() % 300);
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    const size_t lastStart = bytes.size() - pattern.length;
    for (size_t from = 0; from <= lastStart; from += 1 + random() % 7) {
      const int64_t expected = reference::find(pattern, c.mode, bytes.data(), int64_t(from), int64_t(lastStart));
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
  Compiled compiled;
  ASSERT_TRUE(compile(needle + ",", 'y', CharSet::Oem, compiled));
  const Matcher& matcher = compiled.matcher;
  for (size_t size = needle.size(); size < needle.size() + 40; ++size) {
    std::vector<uint8_t> bytes(size, 'z');
    std::copy(needle.begin(), needle.end(), bytes.end() - needle.size());
    EXPECT_EQ(findNextMatch(matcher, bytes.data(), 0, size - needle.size()), size - needle.size());
  }
}

// Writes bytes that `matcher` accepts at `at`, as far as the file goes: a match, or one cut by the
// file's end.
void plantMatch(const Matcher& matcher, std::mt19937& random, std::vector<uint8_t>& file, size_t at) {
  for (size_t i = 0; i < matcher.length && at + i < file.size(); ++i) {
    uint8_t c;
    do c = uint8_t(random()); while (!accepts(matcher, i, c));
    file[at + i] = c;
  }
}

TEST(Matcher, EveryScanFindsWhatThePortableOneAndTheReferenceFind) {
  const std::vector<MatcherScan> scans = matcherScans();
  std::mt19937 random(64);
  int compared = 0;
  for (int round = 0; round < 1500; ++round) {
    Compiled c;
    // Short patterns, and long ones whose anchors stand far apart.
    const std::string text = reference::randomPatternText(random, random() % 4 ? 6 : 60);
    if (!compile(text, reference::randomCaseLetter(random), random() % 2 ? CharSet::Ansi : CharSet::Oem, c)) continue;
    const SearchPattern& pattern = c.pattern;
    const Matcher& matcher = c.matcher;
    // The file starts at a random alignment and ends where its allocation does (ASan catches a
    // read past it). The scans look for matches up to lastStart, sometimes short of the file's end.
    const size_t align = random() % 64, size = pattern.length + random() % 700;
    const size_t lastStart = size - pattern.length - (random() % 3 ? 0 : random() % (size - pattern.length + 1));
    std::vector<uint8_t> buffer(align + size);
    const std::string file = reference::randomFile(random, size);
    std::vector<uint8_t> bytes(file.begin(), file.end());
    // Matches planted at random, at lastStart or just after it, and one cut by the file's end.
    if (!matcher.never) {
      for (int k = random() % 4; k > 0; --k) plantMatch(matcher, random, bytes, random() % size);
      plantMatch(matcher, random, bytes, lastStart + random() % 2);
      plantMatch(matcher, random, bytes, size - pattern.length + 1 + random() % pattern.length);
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin() + ptrdiff_t(align));
    const uint8_t* data = buffer.data() + align;
    for (size_t from = 0; from <= lastStart; from += 1 + random() % 29) {
      const int64_t expected = reference::find(pattern, c.mode, data, int64_t(from), int64_t(lastStart));
      const size_t portable = findNextMatchWith(scans.front().find, matcher, data, from, lastStart);
      ASSERT_EQ(portable == kNoMatch ? -1 : int64_t(portable), expected) << "pattern " << text << " from " << from;
      for (const MatcherScan& scan : scans) {
        ASSERT_EQ(findNextMatchWith(scan.find, matcher, data, from, lastStart), portable)
            << scan.name << " pattern " << text << " size " << size << " align " << align << " from " << from;
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 5000);
  std::printf("matcher scans tested: %s\n", testing::kernelNames(scans).c_str());
}

// Every non-overlapping match of the data, found by `scan` in steps of at most `limit` compared
// elements, each step resuming where the last one stopped. Checks the bound of every step and
// that each step moves on.
std::vector<size_t> hitsInSteps(const MatcherScan& scan, const Matcher& m, const uint8_t* data, size_t lastStart,
                                size_t limit) {
  std::vector<size_t> hits;
  for (size_t from = 0;;) {
    const size_t stepStart = from;
    ScanBudget budget{limit};
    size_t q;
    while ((q = findNextMatchWith(scan.find, m, data, from, lastStart, budget)) != kNoMatch) {
      hits.push_back(q);
      from = q + m.length;
    }
    EXPECT_LT(budget.spent, limit + m.length) << scan.name;
    if (!budget.stopped()) return hits;
    EXPECT_LE(budget.stoppedAt, lastStart) << scan.name << ": stopped with no start left";
    if (budget.stoppedAt <= stepStart) {
      ADD_FAILURE() << scan.name << ": a step that examined nothing";
      return hits;
    }
    from = budget.stoppedAt;
  }
}

// Cut by a budget of any size, every scan finds the same matches as without one, for patterns
// of wide classes (no anchor, the slowest) and for the usual ones.
TEST(Matcher, ABudgetCutsTheScanWithoutChangingWhatItFinds) {
  const std::vector<MatcherScan> scans = matcherScans();
  std::mt19937 random(16);
  int compared = 0;
  for (int round = 0; round < 120; ++round) {
    Compiled c;
    const size_t elements = random() % 3 ? 3 + random() % 12 : 123;
    const std::string text = round % 3 ? reference::randomClassPatternText(random, elements)
                                       : reference::randomPatternText(random, 6);
    if (!compile(text, reference::randomCaseLetter(random), CharSet::Oem, c)) continue;
    const std::string file = round % 3 ? reference::randomHexText(random, c.pattern.length + random() % 600)
                                       : reference::randomFile(random, c.pattern.length + random() % 600);
    std::vector<uint8_t> bytes(file.begin(), file.end());
    if (!c.matcher.never)
      for (int k = random() % 4; k > 0; --k) plantMatch(c.matcher, random, bytes, random() % bytes.size());
    const size_t lastStart = bytes.size() - c.pattern.length;
    std::vector<size_t> expected;
    for (int64_t q = 0; (q = reference::find(c.pattern, c.mode, bytes.data(), q, int64_t(lastStart))) >= 0;
         q += c.pattern.length)
      expected.push_back(size_t(q));
    // Every limit up to a few attempts of the whole pattern (the first 50 for the long ones), and
    // some larger.
    std::vector<size_t> limits;
    for (size_t limit = 1; limit <= std::min<size_t>(3 * c.pattern.length + 2, 50); ++limit) limits.push_back(limit);
    for (size_t k : {1, 2, 5}) limits.push_back(k * c.pattern.length + random() % 3);
    limits.push_back(1 + random() % 5000);
    for (const MatcherScan& scan : scans) {
      for (size_t limit : limits)
        ASSERT_EQ(hitsInSteps(scan, c.matcher, bytes.data(), lastStart, limit), expected)
            << scan.name << " pattern " << text << " limit " << limit;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

// A processor without the wider compares gets the scans of what it has, down to the portable one.
TEST(Matcher, AProcessorWithoutTheWiderComparesRunsTheNarrowerScans) {
  testing::expectLadder("portable", [](const CpuFeatures& cpu) { return matcherScans(cpu); });
}

// Letters in both cases fold into one compare; other sets of bytes keep one key each.
TEST(Matcher, AnAnchorComparesFoldedKeys) {
  Compiled compiled;
  ASSERT_TRUE(compile("q,", 'o', CharSet::Oem, compiled));
  const Matcher& matcher = compiled.matcher;
  EXPECT_EQ(matcher.first.count, 2);
  EXPECT_EQ(matcher.first.fold, 0x20);
  EXPECT_EQ(matcher.first.keyCount, 1);
  EXPECT_EQ(matcher.first.keys[0], 'q');
  ASSERT_TRUE(compile("\\d,", 'y', CharSet::Oem, compiled));
  EXPECT_EQ(matcher.first.count, 0);  // ten digits: no anchor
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
    Compiled compiled;
    ASSERT_TRUE(compile(c.pattern, c.caseLetter, CharSet::Oem, compiled));
    const Matcher& matcher = compiled.matcher;
    const uint8_t data[2] = {c.fileByte, 0};
    EXPECT_EQ(findNextMatch(matcher, data, 0, 0) == 0, c.matches);
  }
}

TEST(Matcher, TheWordBoundaryMatchesEveryDelimiterOfTheTable) {
  Compiled compiled;
  ASSERT_TRUE(compile("x\\b,", 'y', CharSet::Ansi, compiled));
  const Matcher& matcher = compiled.matcher;
  const uint8_t nbsp[2] = {'x', 0xA0};  // a delimiter in the ANSI table only
  EXPECT_EQ(findNextMatch(matcher, nbsp, 0, 0), 0u);
  ASSERT_TRUE(compile("x\\b,", 'y', CharSet::Oem, compiled));
  EXPECT_EQ(findNextMatch(matcher, nbsp, 0, 0), kNoMatch);  // 0xA0 is a letter in the OEM table
}

}  // namespace
}  // namespace ovra::viewer::transform
