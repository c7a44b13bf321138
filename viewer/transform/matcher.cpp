#include "viewer/transform/matcher.h"

#include <cstring>

#if !defined(OVRA_PORTABLE_SCAN) && (defined(__SSE2__) || defined(_M_X64))
#include <emmintrin.h>
#define OVRA_SSE2_SCAN 1
#endif

namespace ovra::viewer::transform {
namespace {

bool elementAccepts(PatternElement e, const CaseMode& mode, uint8_t c) {
  const CharTable& table = charTable(mode.table);
  if (e == kAnyByte) return true;
  if (isClass(e)) return (classesOf(table[c]) & e) != 0;
  return comparedForm(mode, c) == e;
}

// How often a byte is expected in the files searched (text and binary alike), from 1 (rare) up:
// the rarest elements make the best anchors.
unsigned byteWeight(uint8_t c) {
  if (c == ' ') return 255;
  if (std::strchr("etaoinsrhl", c) && c) return 200;
  if (c >= 'a' && c <= 'z') return 120;
  if (c == '\n' || c == '\r' || c == 0) return 80;
  if (c >= 'A' && c <= 'Z') return 60;
  if (c >= '0' && c <= '9') return 50;
  if (c == '.' || c == ',' || c == '-' || c == '\t' || c == 0xFF) return 40;
  if (c < 0x80) return 20;
  return 10;
}

void chooseAnchors(Matcher& m) {
  unsigned best[2] = {~0u, ~0u};
  for (size_t i = 0; i < m.length; ++i) {
    Anchor candidate;
    candidate.index = uint8_t(i);
    unsigned weight = 0;
    for (int c = 0; c < 256; ++c) {
      if (!accepts(m, i, uint8_t(c))) continue;
      if (candidate.count == kMaxAnchorBytes) {
        candidate.count = 0;
        break;
      }
      candidate.bytes[candidate.count++] = uint8_t(c);
      weight += byteWeight(uint8_t(c));
    }
    if (candidate.count == 0) continue;
    // A later element wins ties, so that a literal's last byte (the one the window checks first)
    // anchors it.
    if (weight <= best[0]) {
      best[1] = best[0];
      m.second = m.first;
      best[0] = weight;
      m.first = candidate;
    } else if (weight <= best[1]) {
      best[1] = weight;
      m.second = candidate;
    }
  }
}

bool matchesAt(const Matcher& m, const uint8_t* p) {
  if (m.exact) return std::memcmp(p, m.bytes.data(), m.length) == 0;
  for (size_t i = m.length; i-- > 0;)
    if (!accepts(m, i, p[i])) return false;
  return true;
}

size_t scanPlain(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart) {
  const size_t a = m.first.index;
  for (size_t p = from; p <= lastStart; ++p) {
    if (m.first.count == 1) {
      // One byte anchors: memchr finds it.
      const void* hit = std::memchr(data + p + a, m.first.bytes[0], lastStart - p + 1);
      if (!hit) return kNoMatch;
      p = size_t(static_cast<const uint8_t*>(hit) - data) - a;
    } else if (m.first.count && !accepts(m, a, data[p + a])) {
      continue;
    }
    if (matchesAt(m, data + p)) return p;
  }
  return kNoMatch;
}

#ifdef OVRA_SSE2_SCAN
// Bit k: the 16 bytes from `p` hold one of the anchor's bytes at k.
inline __m128i anchorMask(const Anchor& anchor, const uint8_t* p) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + anchor.index));
  __m128i mask = _mm_cmpeq_epi8(block, _mm_set1_epi8(char(anchor.bytes[0])));
  for (size_t k = 1; k < anchor.count; ++k)
    mask = _mm_or_si128(mask, _mm_cmpeq_epi8(block, _mm_set1_epi8(char(anchor.bytes[k]))));
  return mask;
}

inline unsigned lowestBit(unsigned bits) {
#if defined(_MSC_VER) && !defined(__clang__)
  unsigned long index;
  _BitScanForward(&index, bits);
  return unsigned(index);
#else
  return unsigned(__builtin_ctz(bits));
#endif
}

size_t scanAnchored(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart) {
  const bool two = m.second.count != 0;
  size_t p = from;
  // Each block loads 16 bytes at each anchor, so a block may start at lastStart - 15 at most.
  for (; p + 15 <= lastStart; p += 16) {
    __m128i mask = anchorMask(m.first, data + p);
    if (two) mask = _mm_and_si128(mask, anchorMask(m.second, data + p));
    for (unsigned bits = unsigned(_mm_movemask_epi8(mask)); bits; bits &= bits - 1) {
      const size_t q = p + lowestBit(bits);
      if (matchesAt(m, data + q)) return q;
    }
  }
  return p <= lastStart ? scanPlain(m, data, p, lastStart) : kNoMatch;
}
#endif

}  // namespace

void buildMatcher(const SearchPattern& pattern, const CaseMode& mode, Matcher& m) {
  m = Matcher{};
  m.length = pattern.length;
  m.leadingBoundary = pattern.leadingBoundary;
  m.trailingBoundary = pattern.trailingBoundary;
  m.exact = true;
  for (size_t i = 0; i < pattern.length; ++i) {
    unsigned count = 0;
    for (int c = 0; c < 256; ++c)
      if (elementAccepts(pattern.elements[i], mode, uint8_t(c))) {
        m.accepts[i][c >> 6] |= uint64_t(1) << (c & 63);
        m.bytes[i] = uint8_t(c);
        ++count;
      }
    m.exact &= count == 1;
    m.never |= count == 0;
  }
  chooseAnchors(m);
}

size_t findNextMatch(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart) {
  if (m.length == 0 || m.never || from > lastStart || lastStart == kNoMatch) return kNoMatch;
#ifdef OVRA_SSE2_SCAN
  if (m.first.count) return scanAnchored(m, data, from, lastStart);
#endif
  return scanPlain(m, data, from, lastStart);
}

}  // namespace ovra::viewer::transform
