#include "viewer/viewing/line_index.h"

#include <cstring>

namespace ovra::viewer::viewing {
namespace {

constexpr uint8_t kLf = 0x0A;
constexpr uint8_t kCr = 0x0D;

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// True when one of the eight bytes is zero (exact, no false positives).
constexpr uint64_t zeroByteIn(uint64_t x) { return (x - kOnes) & ~x & kHighBits; }

// True when one of the eight bytes is a zero, a line feed or a carriage return: most words of a
// text hold none, and are passed without looking at their bytes.
inline bool holdsSpecialByte(const uint8_t* p) {
  uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return (zeroByteIn(w) | zeroByteIn(w ^ (kOnes * kLf)) | zeroByteIn(w ^ (kOnes * kCr))) != 0;
}

// Records a line that ends before `next`; false when it is too long.
inline bool endLine(FileViewState& s, uint32_t* index, uint32_t next) {
  const uint32_t length = next - index[s.lineCount];
  if (length > kMaxLineLength) return false;
  if (s.lineCount == 0 && s.fixedLineLength == 0) {
    s.fixedLineLength = length;
  } else if (length != s.fixedLineLength) {
    s.mixedLengths = true;
    if (length > s.fixedLineLength) s.fixedLineLength = length;
  }
  index[++s.lineCount] = next;
  return true;
}

}  // namespace

IndexScan indexLines(FileViewState& s, uint32_t* index, const uint8_t* bytes, uint32_t size,
                     uint32_t base, uint32_t nulLimit) {
  uint32_t i = 0;
  while (i < size) {
    if (size - i >= 16 && !holdsSpecialByte(bytes + i) && !holdsSpecialByte(bytes + i + 8)) {
      i += 16;
      continue;
    }
    const uint8_t b = bytes[i++];
    if (b == 0) {
      if (++s.nulCount > nulLimit) return IndexScan::NotText;
    } else if (b == kLf || (b == kCr && i < size && bytes[i] != kLf)) {
      if (s.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;  // no room for this line
      if (!endLine(s, index, base + i)) return IndexScan::NotText;
    }
  }
  // The open line may already be too long, whether or not an end follows later.
  return base + size - index[s.lineCount] > kMaxLineLength ? IndexScan::NotText : IndexScan::Indexed;
}

IndexScan closeLastLine(FileViewState& s, uint32_t* index, uint32_t end) {
  if (end <= index[s.lineCount]) return IndexScan::Indexed;
  if (s.lineCount == kMaxIndexedLines) return IndexScan::LimitReached;
  return endLine(s, index, end) ? IndexScan::Indexed : IndexScan::NotText;
}

}  // namespace ovra::viewer::viewing
