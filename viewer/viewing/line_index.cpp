#include "viewer/viewing/line_index.h"

#include <algorithm>

#include "common/bit_scan.h"
#include "viewer/viewing/line_index_scan.h"

namespace ovra::viewer::viewing {
namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;

// Blocks marked per kernel call: 4 KiB, so the marks stay in the first-level cache.
constexpr uint32_t kBlocksPerCall = 64;

// The counters of a scan, kept in locals while it runs (the index writes could otherwise alias
// them) and written back when it ends.
struct LineCounter {
  FileViewState& state;
  uint32_t* index;
  uint32_t lineCount = state.lineCount;
  uint32_t lineStart = index[state.lineCount];
  uint32_t fixedLength = state.fixedLineLength;
  bool mixed = state.mixedLengths;

  // Records a line that ends before `next`; false when it is too long.
  bool endLine(uint32_t next) {
    const uint32_t length = next - lineStart;
    if (length > kMaxLineLength) return false;
    if (length != fixedLength) {
      if (lineCount == 0 && fixedLength == 0) {
        fixedLength = length;  // the first line sets the length the others are compared with
      } else {
        mixed = true;
        fixedLength = std::max(fixedLength, length);
      }
    }
    index[++lineCount] = lineStart = next;
    return true;
  }
  IndexScan finish(IndexScan result) {
    state.lineCount = lineCount;
    state.fixedLineLength = fixedLength;
    state.mixedLengths = mixed;
    return result;
  }
};

}  // namespace

IndexScan indexLinesWith(MarkBlocks mark, FileViewState& s, uint32_t* index, const uint8_t* bytes,
                         uint32_t size, uint32_t base, uint32_t nulLimit) {
  LineCounter lines{s, index};
  // A line ends before `next`, unless the index is full or the line too long.
  auto end = [&](uint32_t next) {
    if (lines.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;  // no room for it
    return lines.endLine(next) ? IndexScan::Indexed : IndexScan::NotText;
  };
  // One marked byte: a zero is counted, a line feed ends a line, and so does a carriage return
  // that is followed by a byte other than a line feed.
  auto take = [&](uint32_t i) {
    const uint8_t b = bytes[i];
    if (b == 0) return ++s.nulCount > nulLimit ? IndexScan::NotText : IndexScan::Indexed;
    if (b == kCr && (i + 1 == size || bytes[i + 1] == kLf)) return IndexScan::Indexed;
    return end(base + i + 1);
  };
  ByteMarks marks[kBlocksPerCall];
  uint32_t i = 0;
  while (size - i >= kMarkBlock) {
    const uint32_t blocks = std::min(kBlocksPerCall, (size - i) / kMarkBlock);
    mark(bytes + i, blocks, marks);
    for (uint32_t b = 0; b < blocks; ++b, i += kMarkBlock) {
      const ByteMarks& m = marks[b];
      if ((m.nul | m.cr >> 63) == 0) {
        // The usual block: no zero, and each carriage return's successor is in the block. The
        // line ends are its line feeds and the carriage returns before another byte.
        for (uint64_t ends = m.lf | (m.cr & ~(m.lf >> 1)); ends != 0; ends &= ends - 1) {
          const IndexScan scan = end(base + i + lowestSetBit(ends) + 1);
          if (scan != IndexScan::Indexed) return lines.finish(scan);
        }
        continue;
      }
      for (uint64_t special = m.lf | m.cr | m.nul; special != 0; special &= special - 1) {
        const IndexScan scan = take(i + lowestSetBit(special));
        if (scan != IndexScan::Indexed) return lines.finish(scan);
      }
    }
  }
  for (; i < size; ++i) {
    if (bytes[i] != 0 && bytes[i] != kLf && bytes[i] != kCr) continue;
    const IndexScan scan = take(i);
    if (scan != IndexScan::Indexed) return lines.finish(scan);
  }
  // The open line may already be too long, whether or not an end follows later.
  return lines.finish(base + size - lines.lineStart > kMaxLineLength ? IndexScan::NotText
                                                                     : IndexScan::Indexed);
}

// The kernel is chosen once, at the first scan: the widest this processor has (in the sanitizer
// tree, OVRA_PORTABLE_SCAN keeps the portable one, so the tests there cover that form).
IndexScan indexLines(FileViewState& s, uint32_t* index, const uint8_t* bytes, uint32_t size,
                     uint32_t base, uint32_t nulLimit) {
#if defined(OVRA_PORTABLE_SCAN)
  static const MarkBlocks mark = lineScanKernels().front().mark;
#else
  static const MarkBlocks mark = lineScanKernels().back().mark;
#endif
  return indexLinesWith(mark, s, index, bytes, size, base, nulLimit);
}

IndexScan closeLastLine(FileViewState& s, uint32_t* index, uint32_t end) {
  LineCounter lines{s, index};
  if (end <= lines.lineStart) return IndexScan::Indexed;
  if (lines.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;
  return lines.finish(lines.endLine(end) ? IndexScan::Indexed : IndexScan::NotText);
}

}  // namespace ovra::viewer::viewing
