#include "viewer/viewing/line_index.h"

#include <algorithm>

#include "common/bit_scan.h"
#include "common/x86_target.h"
#include "viewer/viewing/line_index_scan.h"

// The walk over the marks is inlined into each variant, so every one is compiled for its own
// extensions.
#if defined(_MSC_VER) && !defined(__clang__)
#define OVRA_WALK_BODY __forceinline
#else
#define OVRA_WALK_BODY inline __attribute__((always_inline))
#endif

namespace ovra::viewer::viewing {
namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;

// Blocks marked per kernel call: 4 KiB, so the marks stay in the first-level cache.
constexpr uint32_t kBlocksPerCall = 64;
constexpr uint32_t kCallBytes = kBlocksPerCall * kMarkBlock;

// Line starts a usual block writes without a test each; most blocks end fewer lines than that.
constexpr uint32_t kEagerStores = 4;

// Index entries a call's usual blocks may write past the count: each block writes its ends or
// the eager stores, whichever are more, and never more than a line end at each of its bytes. With
// less room left, each end is checked alone.
static_assert(kEagerStores <= kMarkBlock);
constexpr uint32_t kCallRoom = kCallBytes;

// Asks for the cache line of `p` early.
inline void prefetch(const uint8_t* p) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(p);
#elif defined(OVRA_X86)
  _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0);
#else
  (void)p;
#endif
}

// The count of set bits, on any processor.
struct PortableBits {
  static constexpr uint32_t count(uint64_t w) {
    w -= (w >> 1) & 0x5555555555555555ull;
    w = (w & 0x3333333333333333ull) + ((w >> 2) & 0x3333333333333333ull);
    w = (w + (w >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return uint32_t((w * 0x0101010101010101ull) >> 56);
  }
};

#if defined(OVRA_X86)
// The count of set bits with POPCNT.
struct PopcntBits {
  OVRA_TARGET("popcnt") static uint32_t count(uint64_t w) {
#if defined(__x86_64__) || defined(_M_X64)
    return uint32_t(_mm_popcnt_u64(w));
#else
    return uint32_t(_mm_popcnt_u32(uint32_t(w)) + _mm_popcnt_u32(uint32_t(w >> 32)));
#endif
  }
};
#endif

// A block without zeros whose carriage returns all have their successor in it; its line ends are
// its line feeds and the carriage returns before another byte.
constexpr bool usualBlock(const ByteMarks& m) { return (m.nul | m.cr >> 63) == 0; }
constexpr uint64_t lineEnds(const ByteMarks& m) { return m.lf | (m.cr & ~(m.lf >> 1)); }

// Writes the line starts of the usual blocks from marks[0] on (the first at byte `at`) after
// index entry `written`, up to the first other block; returns the blocks done. The first
// kEagerStores of a block are written whether or not it has that many ends (the extra ones land
// past the count, unused): no branch per line. Bit 63 added changes no lowest set bit but that of
// an empty word. Each block calls prefetchAhead(b).
template <class Bits, class PrefetchAhead>
OVRA_WALK_BODY uint32_t writeUsualBlocks(const ByteMarks* marks, uint32_t blocks, uint32_t* index,
                                         uint32_t& written, uint32_t at, PrefetchAhead prefetchAhead) {
  uint32_t* out = index + written + 1;
  uint32_t b = 0;
  for (; b < blocks && usualBlock(marks[b]); ++b, at += kMarkBlock) {
    prefetchAhead(b);
    uint64_t ends = lineEnds(marks[b]);
    const uint32_t count = Bits::count(ends);
    for (uint32_t k = 0; k < kEagerStores; ++k, ends &= ends - 1) out[k] = at + lowestSetBit(ends | 1ull << 63);
    for (uint32_t k = kEagerStores; ends != 0; ++k, ends &= ends - 1) out[k] = at + lowestSetBit(ends);
    out += count;
  }
  written = uint32_t(out - index) - 1;
  return b;
}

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
  // Counts the lines already in the index up to entry `last` as endLine one by one would: false
  // at a too-long one, the count stopping before it. A length other than the fixed one makes the
  // lengths mixed and the longest is kept, so the shortest and the longest decide it all.
  OVRA_WALK_BODY bool countWritten(uint32_t last) {
    uint32_t shortest = UINT32_MAX, longest = 0;
    for (const uint32_t* p = index + lineCount; p != index + last; ++p) {
      const uint32_t length = p[1] - p[0];
      shortest = std::min(shortest, length);
      longest = std::max(longest, length);
    }
    if (longest > kMaxLineLength || (lineCount == 0 && fixedLength == 0)) {
      while (lineCount < last)  // the exact stopping point, or the file's first line
        if (!endLine(index[lineCount + 1])) return false;
      return true;
    }
    if (last == lineCount) return true;
    mixed |= shortest != fixedLength || longest != fixedLength;
    fixedLength = std::max(fixedLength, longest);
    lineCount = last;
    lineStart = index[last];
    return true;
  }
  IndexScan finish(IndexScan result) {
    state.lineCount = lineCount;
    state.fixedLineLength = fixedLength;
    state.mixedLengths = mixed;
    return result;
  }
};

template <class Bits>
OVRA_WALK_BODY IndexScan walk(MarkBlocks mark, FileViewState& s, uint32_t* index, const uint8_t* bytes,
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
  // The line a call ahead of a usual block is asked for while the block is walked (the last byte
  // when that is past the bytes): the processor's own prefetch stops at the end of each 4 KiB
  // page, and without this the next call would wait for its bytes while the memory sat idle
  // during the walk. With it the index runs a fifth to a half faster here.
  uint32_t i = 0;
  auto prefetchAhead = [&](uint32_t b) { prefetch(bytes + std::min(i + kCallBytes + b * kMarkBlock, size - 1)); };
  ByteMarks marks[kBlocksPerCall];
  while (size - i >= kMarkBlock) {
    const uint32_t blocks = std::min(kBlocksPerCall, (size - i) / kMarkBlock);
    mark(bytes + i, blocks, marks);
    // Usual blocks only write their line starts; the lines are counted and measured together
    // before any other block and at the end of the call.
    const bool roomy = lines.lineCount + kCallRoom <= kMaxIndexedLines;
    uint32_t written = lines.lineCount;
    for (uint32_t b = 0; b < blocks; ++b, i += kMarkBlock) {
      if (roomy) {
        const uint32_t done = writeUsualBlocks<Bits>(marks + b, blocks - b, index, written, base + i + 1, prefetchAhead);
        b += done;
        i += done * kMarkBlock;
        if (b == blocks) break;
      }
      // Any other block, or little room left: marked byte by marked byte, once the lines are
      // counted.
      if (!lines.countWritten(written)) return lines.finish(IndexScan::NotText);
      const ByteMarks& m = marks[b];
      for (uint64_t special = m.lf | m.cr | m.nul; special != 0; special &= special - 1) {
        const IndexScan scan = take(i + lowestSetBit(special));
        if (scan != IndexScan::Indexed) return lines.finish(scan);
      }
      written = lines.lineCount;
    }
    if (!lines.countWritten(written)) return lines.finish(IndexScan::NotText);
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

IndexScan walkPortable(MarkBlocks mark, FileViewState& s, uint32_t* index, const uint8_t* bytes,
                       uint32_t size, uint32_t base, uint32_t nulLimit) {
  return walk<PortableBits>(mark, s, index, bytes, size, base, nulLimit);
}

#if defined(OVRA_X86)
// AVX2 lets the lengths be measured eight at once.
OVRA_TARGET("avx2,bmi,bmi2,popcnt")
IndexScan walkAvx2(MarkBlocks mark, FileViewState& s, uint32_t* index, const uint8_t* bytes,
                   uint32_t size, uint32_t base, uint32_t nulLimit) {
  return walk<PopcntBits>(mark, s, index, bytes, size, base, nulLimit);
}
#endif

}  // namespace

std::vector<LineIndexWalk> lineIndexWalks(const CpuFeatures& cpu) {
  std::vector<LineIndexWalk> walks = {{"portable", walkPortable}};
#if defined(OVRA_X86)
  if (cpu.avx2 && cpu.bmi2 && cpu.popcnt) walks.push_back({"avx2", walkAvx2});
#else
  (void)cpu;
#endif
  return walks;
}

// The walk is chosen once, as the kernel below.
IndexScan indexLinesWith(MarkBlocks mark, FileViewState& s, uint32_t* index, const uint8_t* bytes,
                         uint32_t size, uint32_t base, uint32_t nulLimit) {
#if defined(OVRA_PORTABLE_SCAN)
  static const IndexLinesWith walk = lineIndexWalks().front().index;
#else
  static const IndexLinesWith walk = lineIndexWalks(kernelFeatures()).back().index;
#endif
  return walk(mark, s, index, bytes, size, base, nulLimit);
}

// The kernel is chosen once, at the first scan: the widest of kernelFeatures() (in the sanitizer
// tree, OVRA_PORTABLE_SCAN keeps the portable one, so the tests there cover that form).
IndexScan indexLines(FileViewState& s, uint32_t* index, const uint8_t* bytes, uint32_t size,
                     uint32_t base, uint32_t nulLimit) {
#if defined(OVRA_PORTABLE_SCAN)
  static const MarkBlocks mark = lineScanKernels().front().mark;
#else
  static const MarkBlocks mark = lineScanKernels(kernelFeatures()).back().mark;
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
