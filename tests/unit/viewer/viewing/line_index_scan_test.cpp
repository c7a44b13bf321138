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

template <typename Scan>
Outcome run(const Case& c, std::vector<uint32_t>& index, Scan scan) {
  FileViewState s = c.start;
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

// A processor without the wider compares gets the kernels of what it has, down to the portable one.
TEST(LineIndexScan, AProcessorWithoutTheWiderComparesRunsTheNarrowerOnes) {
  testing::expectLadder("words", [](const CpuFeatures& cpu) { return lineScanKernels(cpu); });
}

}  // namespace
}  // namespace ovra::viewer::viewing
