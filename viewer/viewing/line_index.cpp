#include "viewer/viewing/line_index.h"

#include <algorithm>

// x86 compilers give sixteen-byte compares; elsewhere (and with OVRA_PORTABLE_SCAN, which the
// sanitizer tree sets so that the tests cover both forms) the scan uses 64-bit words.
#if !defined(OVRA_PORTABLE_SCAN) && \
    (defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2))
#define OVRA_SSE2_SCAN 1
#include <emmintrin.h>
#endif
#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace ovra::viewer::viewing {
namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;

constexpr uint32_t kBlock = 64;

// Bit k set when byte k of the 64 at `p` is a zero, a line feed or a carriage return. Text has few
// of them, so the scan looks at 64 bytes per step and then only at the marked ones.
#if defined(OVRA_SSE2_SCAN)
inline uint64_t specialBytes(const uint8_t* p) {
  const __m128i zero = _mm_setzero_si128(), lf = _mm_set1_epi8(char(kLf)), cr = _mm_set1_epi8(char(kCr));
  uint64_t marks = 0;
  for (int k = 0; k < 4; ++k) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, cr));
    marks |= uint64_t(uint16_t(_mm_movemask_epi8(hit))) << (16 * k);
  }
  return marks;
}
#else
// The same with 64-bit words: the high bit of each matching byte, exactly, then packed.
constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kHighBits = 0x8080808080808080ull;
constexpr uint64_t zeroBytes(uint64_t w) { return ~(((w & kLow7) + kLow7) | w) & kHighBits; }
constexpr uint64_t packHighBits(uint64_t w) { return ((w & kHighBits) * 0x0002040810204081ull) >> 56; }

inline uint64_t specialBytes(const uint8_t* p) {
  uint64_t marks = 0;
  for (int k = 0; k < 8; ++k) {
    uint64_t w = 0;
    for (int b = 0; b < 8; ++b) w |= uint64_t(p[8 * k + b]) << (8 * b);
    marks |= packHighBits(zeroBytes(w) | zeroBytes(w ^ (kOnes * kLf)) | zeroBytes(w ^ (kOnes * kCr)))
             << (8 * k);
  }
  return marks;
}
#endif

inline uint32_t lowestBit(uint64_t marks) {
#if defined(__GNUC__) || defined(__clang__)
  return uint32_t(__builtin_ctzll(marks));
#elif defined(_MSC_VER) && defined(_M_X64)
  unsigned long k;
  _BitScanForward64(&k, marks);
  return uint32_t(k);
#else
  uint32_t k = 0;
  for (; !(marks & 1); marks >>= 1) ++k;
  return k;
#endif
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
  IndexScan finish(IndexScan result) {
    state.lineCount = lineCount;
    state.fixedLineLength = fixedLength;
    state.mixedLengths = mixed;
    return result;
  }
};

}  // namespace

IndexScan indexLines(FileViewState& s, uint32_t* index, const uint8_t* bytes, uint32_t size,
                     uint32_t base, uint32_t nulLimit) {
  LineCounter lines{s, index};
  // One marked byte: a zero is counted, a line feed ends a line, and so does a carriage return
  // that is followed by a byte other than a line feed.
  auto take = [&](uint32_t i) {
    const uint8_t b = bytes[i];
    if (b == 0) return ++s.nulCount > nulLimit ? IndexScan::NotText : IndexScan::Indexed;
    if (b == kCr && (i + 1 == size || bytes[i + 1] == kLf)) return IndexScan::Indexed;
    if (lines.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;  // no room for it
    return lines.endLine(base + i + 1) ? IndexScan::Indexed : IndexScan::NotText;
  };
  uint32_t i = 0;
  for (; size - i >= kBlock; i += kBlock) {
    for (uint64_t marks = specialBytes(bytes + i); marks != 0; marks &= marks - 1) {
      const IndexScan scan = take(i + lowestBit(marks));
      if (scan != IndexScan::Indexed) return lines.finish(scan);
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

IndexScan closeLastLine(FileViewState& s, uint32_t* index, uint32_t end) {
  LineCounter lines{s, index};
  if (end <= lines.lineStart) return IndexScan::Indexed;
  if (lines.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;
  return lines.finish(lines.endLine(end) ? IndexScan::Indexed : IndexScan::NotText);
}

}  // namespace ovra::viewer::viewing
