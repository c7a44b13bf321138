// The line index with every byte classification kernel this processor runs, against a plain
// byte-by-byte reading of its rules, on random texts at random sizes and alignments.

#include "viewer/viewing/line_index_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "viewer/viewing/line_index.h"
#include "tests/unit/cpu_profiles.h"

namespace ovra::viewer::viewing {
namespace {

struct Outcome {
  IndexScan scan;
  uint32_t lineCount, fixedLineLength, nulCount;
  bool mixedLengths;
  std::vector<uint32_t> starts;  // the index entries the scan wrote

  bool operator==(const Outcome& o) const {
    return scan == o.scan && lineCount == o.lineCount && fixedLineLength == o.fixedLineLength &&
           nulCount == o.nulCount && mixedLengths == o.mixedLengths && starts == o.starts;
  }
};

// The rules one byte at a time: a zero counts (one too many: NotText), a line feed ends a line,
// so does a carriage return followed by another byte; no room left: LimitReached; a line longer
// than kMaxLineLength: NotText, also when it is still open at the end.
IndexScan referenceScan(FileViewState& s, uint32_t* index, const uint8_t* bytes, uint32_t size,
                        uint32_t base, uint32_t nulLimit) {
  for (uint32_t i = 0; i < size; ++i) {
    if (bytes[i] == 0 && ++s.nulCount > nulLimit) return IndexScan::NotText;
    const bool lineEnd = bytes[i] == 0x0A || (bytes[i] == 0x0D && i + 1 < size && bytes[i + 1] != 0x0A);
    if (!lineEnd) continue;
    if (s.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;
    const uint32_t length = base + i + 1 - index[s.lineCount];
    if (length > kMaxLineLength) return IndexScan::NotText;
    if (s.lineCount == 0 && s.fixedLineLength == 0) {
      s.fixedLineLength = length;
    } else if (length != s.fixedLineLength) {
      s.mixedLengths = true;
      if (length > s.fixedLineLength) s.fixedLineLength = length;
    }
    index[++s.lineCount] = base + i + 1;
  }
  return base + size - index[s.lineCount] > kMaxLineLength ? IndexScan::NotText : IndexScan::Indexed;
}

struct Case {
  std::vector<uint8_t> text;  // bytes before `offset` only shift the alignment
  uint32_t offset, base, nulLimit, firstLine, lineStart;  // the open line starts at lineStart
  FileViewState start;
};

// Lines of every sort: LF, CR LF, lone CR, fixed lengths, a long one now and then, zeros, a CR at
// the very end; some scans start with the index almost full.
Case randomCase(std::mt19937& random) {
  Case c;
  c.offset = random() % 64;
  c.text.assign(c.offset, 'x');
  const uint32_t size = random() % 3 == 0 ? random() % 200 : random() % 12000;
  const bool fixed = random() % 4 == 0;
  const uint32_t fixedLength = 1 + random() % 90;
  while (c.text.size() < c.offset + size) {
    const bool longLine = random() % 500 == 0;
    const uint32_t length = fixed ? fixedLength : longLine ? 1900 + random() % 200 : random() % 90;
    for (uint32_t k = 0; k < length; ++k) {
      const uint32_t kind = random() % 6000;
      c.text.push_back(kind == 0 ? 0 : kind % 40 == 0 ? '\r' : uint8_t('a' + random() % 26));
    }
    const char* const ends[] = {"\n", "\r\n", "\r", "\n", "\r\n"};
    for (const char* e = ends[random() % 5]; *e; ++e) c.text.push_back(uint8_t(*e));
  }
  c.text.resize(c.offset + size);
  if (size > 0 && random() % 8 == 0) c.text.back() = '\r';
  c.base = random() % 3 == 0 ? 0 : random() % 100000;
  c.lineStart = c.base - std::min<uint32_t>(c.base, random() % 2100);
  c.nulLimit = random() % 2 ? 0 : kMaxTextNuls;
  c.firstLine = random() % 4 == 0 ? kMaxIndexedLines - random() % 40 : random() % 3;
  c.start.lineCount = c.firstLine;
  c.start.fixedLineLength = c.firstLine == 0 && random() % 2 ? 0 : random() % 100;
  c.start.mixedLengths = random() % 2;
  c.start.nulCount = random() % 3;
  return c;
}

// Entries a scan may write, overwritten before each scan so that none is right by chance.
void scramble(std::vector<uint32_t>& index, uint32_t first, size_t size) {
  const size_t end = std::min<size_t>(kLineIndexEntries, first + size + 2);
  for (size_t k = first; k < end; ++k) index[k] = uint32_t(k * 2654435761u);
}

template <typename Scan>
Outcome run(const Case& c, std::vector<uint32_t>& index, Scan scan) {
  FileViewState s = c.start;
  scramble(index, c.firstLine, c.text.size());
  index[c.firstLine] = c.lineStart;
  Outcome o{};
  o.scan = scan(s, index.data(), c.text.data() + c.offset, uint32_t(c.text.size() - c.offset), c.base,
                c.nulLimit);
  o.lineCount = s.lineCount;
  o.fixedLineLength = s.fixedLineLength;
  o.nulCount = s.nulCount;
  o.mixedLengths = s.mixedLengths;
  o.starts.assign(index.begin() + c.firstLine, index.begin() + s.lineCount + 1);
  return o;
}

TEST(LineIndexScan, EveryKernelMarksAsThePortableOne) {
  const std::vector<LineScanKernel> kernels = lineScanKernels();
  std::mt19937 random(64);
  std::vector<uint8_t> bytes(64 * 70 + 64);
  const uint8_t alphabet[] = {0, 0x0A, 0x0D, 'a', 0x8A, 0x0B, 0xFF};
  for (int round = 0; round < 200; ++round) {
    for (auto& b : bytes) b = alphabet[random() % 7];
    const uint32_t offset = random() % 64, blocks = random() % 70;
    std::vector<ByteMarks> expected(blocks), got(blocks);
    kernels.front().mark(bytes.data() + offset, blocks, expected.data());
    for (const LineScanKernel& k : kernels) {
      k.mark(bytes.data() + offset, blocks, got.data());
      for (uint32_t b = 0; b < blocks; ++b)
        ASSERT_TRUE(got[b].lf == expected[b].lf && got[b].cr == expected[b].cr &&
                    got[b].nul == expected[b].nul)
            << k.name << " block " << b << " offset " << offset;
    }
  }
  // The portable kernel itself, on one block with a byte of each kind.
  std::vector<uint8_t> block(64, 'a');
  block[0] = 0x0A;
  block[9] = 0x0D;
  block[63] = 0;
  ByteMarks m;
  kernels.front().mark(block.data(), 1, &m);
  EXPECT_EQ(m.lf, 1u);
  EXPECT_EQ(m.cr, 1u << 9);
  EXPECT_EQ(m.nul, 1ull << 63);
}

TEST(LineIndexScan, EveryKernelIndexesAsTheRulesSay) {
  const std::vector<LineScanKernel> kernels = lineScanKernels();
  std::vector<uint32_t> index(kLineIndexEntries);
  std::mt19937 random(2026);
  for (int round = 0; round < 400; ++round) {
    const Case c = randomCase(random);
    const Outcome expected = run(c, index, referenceScan);
    for (const LineScanKernel& k : kernels) {
      const Outcome got = run(c, index, [&k](auto&&... scanArguments) {
        return indexLinesWith(k.mark, scanArguments...);
      });
      ASSERT_TRUE(got == expected) << k.name << " round " << round << " size "
                                   << c.text.size() - c.offset << " lines " << got.lineCount << " / "
                                   << expected.lineCount;
    }
  }
  std::printf("line index kernels tested: %s\n", testing::kernelNames(kernels).c_str());
}

// Runs `check(name, scan)` with every walk this processor runs over every kernel's marks.
template <class Check>
void forEachWalkAndKernel(Check check) {
  for (const LineIndexWalk& w : lineIndexWalks())
    for (const LineScanKernel& k : lineScanKernels())
      check(std::string(w.name) + "/" + k.name, [&w, &k](auto&&... scanArguments) {
        return w.index(k.mark, scanArguments...);
      });
}

TEST(LineIndexScan, EveryWalkIndexesAsTheRulesSay) {
  std::vector<uint32_t> index(kLineIndexEntries);
  std::mt19937 random(4096);
  for (int round = 0; round < 300; ++round) {
    const Case c = randomCase(random);
    const Outcome expected = run(c, index, referenceScan);
    forEachWalkAndKernel([&](const std::string& name, auto scan) {
      ASSERT_TRUE(run(c, index, scan) == expected) << name << " round " << round;
    });
  }
  std::printf("line index walks tested: %s\n", testing::kernelNames(lineIndexWalks()).c_str());
}

std::string repeat(const std::string& piece, size_t times) {
  std::string all;
  while (times-- > 0) all += piece;
  return all;
}

// Texts at the edges of a kernel call (4 KiB) and of its blocks, each with the result it reaches
// and the lines it counts, and the same outcome as the rules byte by byte.
TEST(LineIndexScan, CasesAtTheEdgesOfBlocksAndCalls) {
  const std::string longLine = std::string(kMaxLineLength - 1, 'a') + "\n";  // the longest allowed
  struct Row {
    const char* what;
    std::string text;
    uint32_t firstLine, fixedLength;
    bool mixed;
    IndexScan scan;
    uint32_t lines;  // counted by this scan
  };
  const Row rows[] = {
      {"a line feed at every byte", std::string(9000, '\n'), 0, 0, false, IndexScan::Indexed, 9000},
      {"every byte a lone carriage return", std::string(5000, '\r') + "x", 0, 0, false, IndexScan::Indexed, 5000},
      {"lines of 3, one of 4 in the second call", repeat("ab\n", 1500) + "abc\n" + repeat("ab\n", 900), 0, 0,
       false, IndexScan::Indexed, 2401},
      {"lines of 4, one of 3 in the second call", repeat("abc\n", 1100) + "ab\n" + repeat("abc\n", 900), 0, 0,
       false, IndexScan::Indexed, 2001},
      {"lines of 40 from the first", repeat(std::string(39, 'x') + "\n", 300), 0, 0, false, IndexScan::Indexed, 300},
      {"lines of 40 after the first of 41", repeat(std::string(39, 'x') + "\n", 300), 5, 41, false,
       IndexScan::Indexed, 300},
      {"lines of 7 after mixed ones of 9", repeat("abcdef\n", 700), 5, 9, true, IndexScan::Indexed, 700},
      {"the longest line between short ones", repeat("ab\n", 1000) + longLine + repeat("ab\n", 1000), 0, 0, false,
       IndexScan::Indexed, 2001},
      {"a line one byte too long among others of the second call",
       repeat("ab\n", 1400) + "a" + longLine + repeat("ab\n", 9), 0, 0, false, IndexScan::NotText, 1400},
      {"a line too long, then a block of zeros", repeat("ab\n", 1400) + "a" + longLine + "xxxxx" + std::string(9, '\0'),
       0, 0, false, IndexScan::NotText, 1400},
      {"a line too long at the start of a call", repeat("x\n", 2048) + "a" + longLine, 0, 0, false,
       IndexScan::NotText, 2048},
      {"the index full in the middle of a call", repeat("ab\n", 6000), kMaxIndexedLines - 3000, 3, false,
       IndexScan::LimitReached, 3000},
      {"the index full at the call's last line", repeat("x\n", 4000), kMaxIndexedLines - 2048, 2, false,
       IndexScan::LimitReached, 2048},
      {"room for every line just left", repeat("x\n", 4000), kMaxIndexedLines - 4000, 2, false,
       IndexScan::Indexed, 4000},
      {"the index full after a call of line feeds", std::string(9000, '\n'), kMaxIndexedLines - 4100, 1, false,
       IndexScan::LimitReached, 4100},
      {"just room for a call of line feeds", std::string(9000, '\n'), kMaxIndexedLines - 4096, 1, false,
       IndexScan::LimitReached, 4096},
      {"too little room for a call of line feeds", std::string(9000, '\n'), kMaxIndexedLines - 4095, 1, false,
       IndexScan::LimitReached, 4095},
      {"the index full a call later", repeat("x\n", 6000), kMaxIndexedLines - 4101, 2, false,
       IndexScan::LimitReached, 4101},
      {"carriage returns closing blocks, with and without a line feed after",
       repeat(std::string(63, 'x') + "\r\n" + std::string(62, 'y') + "\r", 40) + "z", 0, 0, false,
       IndexScan::Indexed, 80},
      {"a zero between blocks of short lines", repeat("ab\n", 700) + '\0' + repeat("ab\n", 700), 0, 0, false,
       IndexScan::Indexed, 1400},
  };
  // No scan writes past the index, whatever it writes beyond its count.
  constexpr uint32_t kGuard = 64, kGuardValue = 0xABCD1234;
  std::vector<uint32_t> index(kLineIndexEntries + kGuard, kGuardValue);
  auto guardKept = [&] {
    return std::all_of(index.begin() + kLineIndexEntries, index.end(), [](uint32_t v) { return v == kGuardValue; });
  };
  for (const Row& row : rows) {
    Case c;
    c.text.assign(row.text.begin(), row.text.end());
    c.offset = c.base = c.lineStart = 0;
    c.nulLimit = kMaxTextNuls;
    c.firstLine = c.start.lineCount = row.firstLine;
    c.start.fixedLineLength = row.fixedLength;
    c.start.mixedLengths = row.mixed;
    const Outcome expected = run(c, index, referenceScan);
    EXPECT_EQ(expected.scan, row.scan) << row.what;
    EXPECT_EQ(expected.lineCount - row.firstLine, row.lines) << row.what;
    forEachWalkAndKernel([&](const std::string& name, auto scan) {
      EXPECT_TRUE(run(c, index, scan) == expected) << name << ": " << row.what;
      EXPECT_TRUE(guardKept()) << name << ": " << row.what;
    });
  }
}

// A text indexed in pieces, as the loader does: each scan resumes at the open line's start.
template <typename Scan>
Outcome runInPieces(const std::vector<uint8_t>& text, const std::vector<uint32_t>& cuts,
                    std::vector<uint32_t>& index, Scan scan) {
  FileViewState s;
  scramble(index, 0, text.size());
  index[0] = 0;
  Outcome o{};
  for (size_t k = 0;; ++k) {
    const uint32_t resume = index[s.lineCount];
    const uint32_t end = k < cuts.size() ? std::max(cuts[k], resume) : uint32_t(text.size());
    o.scan = scan(s, index.data(), text.data() + resume, end - resume, resume, kMaxTextNuls);
    if (o.scan != IndexScan::Indexed || end == text.size()) break;
  }
  o.lineCount = s.lineCount;
  o.fixedLineLength = s.fixedLineLength;
  o.nulCount = s.nulCount;
  o.mixedLengths = s.mixedLengths;
  o.starts.assign(index.begin(), index.begin() + s.lineCount + 1);
  return o;
}

TEST(LineIndexScan, TextsInRandomPiecesIndexAsTheRulesSay) {
  std::vector<uint32_t> index(kLineIndexEntries);
  std::mt19937 random(77);
  for (int round = 0; round < 150; ++round) {
    const Case c = randomCase(random);
    const std::vector<uint8_t> text(c.text.begin() + c.offset, c.text.end());
    std::vector<uint32_t> cuts(random() % 6);
    for (uint32_t& cut : cuts) cut = text.empty() ? 0 : random() % text.size();
    std::sort(cuts.begin(), cuts.end());
    const Outcome expected = runInPieces(text, cuts, index, referenceScan);
    forEachWalkAndKernel([&](const std::string& name, auto scan) {
      ASSERT_TRUE(runInPieces(text, cuts, index, scan) == expected) << name << " round " << round;
    });
  }
}

// A processor without the wider compares gets the kernels of what it has, down to the portable one.
TEST(LineIndexScan, AProcessorWithoutTheWiderComparesRunsTheNarrowerOnes) {
  testing::expectLadder("words", [](const CpuFeatures& cpu) { return lineScanKernels(cpu); });
}

// The AVX2 walk counts bits with POPCNT: it needs that, AVX2 and BMI2, each told by its own flag.
TEST(LineIndexScan, TheAvx2WalkNeedsAvx2Bmi2AndPopcnt) {
  CpuFeatures all;
  all.sse2 = all.avx2 = all.bmi2 = all.popcnt = true;
  CpuFeatures noPopcnt = all, noBmi2 = all, noAvx2 = all;
  noPopcnt.popcnt = false;
  noBmi2.bmi2 = false;
  noAvx2.avx2 = false;
#if defined(OVRA_X86)
  EXPECT_EQ(testing::kernelNames(lineIndexWalks(all)), "portable avx2");
#else
  EXPECT_EQ(testing::kernelNames(lineIndexWalks(all)), "portable");
#endif
  for (const CpuFeatures& cpu : {noPopcnt, noBmi2, noAvx2, CpuFeatures()})
    EXPECT_EQ(testing::kernelNames(lineIndexWalks(cpu)), "portable");
}

}  // namespace
}  // namespace ovra::viewer::viewing
