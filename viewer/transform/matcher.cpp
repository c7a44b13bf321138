#include "viewer/transform/matcher.h"

#include <cstring>

#include "common/bit_scan.h"
#include "common/x86_target.h"

namespace ovra::viewer::transform {
namespace {

bool elementAccepts(PatternElement e, const CaseMode& mode, uint8_t c) {
  const CharTable& table = charTable(mode.table);
  if (e == kAnyByte) return true;
  if (isClass(e)) return (classesOf(table[c]) & e) != 0;
  return comparedForm(mode, c) == e;
}

// How often a byte is expected in the files searched (text and binary alike), roughly per 10,000
// bytes of text: the rarest elements make the best anchors. Lower-case letters in the order of
// their frequency in English.
constexpr char kLettersByFrequency[] = "etaoinshrdlcumwfgypbvkjxqz";
constexpr unsigned short kLetterWeights[26] = {1000, 740, 650, 610, 560, 540, 500, 490, 470, 340, 320, 230, 220,
                                               200,  190, 180, 160, 160, 130, 120, 80,  60,  10,  10,  8,   6};

unsigned byteWeight(uint8_t c) {
  if (c == ' ') return 1500;
  if (c >= 'a' && c <= 'z') return kLetterWeights[std::strchr(kLettersByFrequency, c) - kLettersByFrequency];
  if (c == '\n' || c == '\r' || c == 0) return 200;
  if (c >= '0' && c <= '9') return 50;
  if (c >= 'A' && c <= 'Z') return 40;
  if (c == '.' || c == ',' || c == '-' || c == '\t' || c == 0xFF) return 40;
  if (c < 0x80) return 20;
  return 10;
}

// The anchor's keys: when its bytes are all the combinations of a few bits over the same rest (a
// letter's two cases), those bits are folded away and one key remains.
void setKeys(Anchor& a) {
  uint8_t differing = 0;
  for (size_t k = 1; k < a.count; ++k) differing |= uint8_t(a.bytes[k] ^ a.bytes[0]);
  unsigned combinations = 1;
  for (uint8_t bits = differing; bits; bits &= uint8_t(bits - 1)) combinations *= 2;
  if (combinations == a.count) {
    a.fold = differing;
    a.keyCount = 1;
    a.keys[0] = uint8_t(a.bytes[0] | differing);
  } else {
    a.fold = 0;
    a.keyCount = a.count;
    a.keys = a.bytes;
  }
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
    setKeys(candidate);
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

// Whether the pattern matches at p, charging the budget with the elements compared (memcmp with
// the whole length).
bool matchesAt(const Matcher& m, const uint8_t* p, ScanBudget& budget) {
  if (m.exact) {
    budget.spent += m.length;
    return std::memcmp(p, m.bytes.data(), m.length) == 0;
  }
  for (size_t i = m.length; i-- > 0;)
    if (!accepts(m, i, p[i])) {
      budget.spent += m.length - i;
      return false;
    }
  budget.spent += m.length;
  return true;
}

// After a start p that did not match: true when the budget is spent with starts left to examine;
// the scan then stops before the next one.
inline bool budgetSpent(ScanBudget& budget, size_t p, size_t lastStart) {
  if (budget.spent < budget.limit || p >= lastStart) return false;
  budget.stoppedAt = p + 1;
  return true;
}

// The portable scan, and the block scans' last positions (fewer than a block).
size_t scanPlain(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart, ScanBudget& budget) {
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
    if (matchesAt(m, data + p, budget)) return p;
    if (budgetSpent(budget, p, lastStart)) return kNoMatch;
  }
  return kNoMatch;
}

#if defined(OVRA_X86)

// The block scans look at 64 start positions a step: bit k of `candidates` says both anchors stand
// at start p + k. The leftmost that matches, or kNoMatch (also when the budget ran out).
inline size_t verify(const Matcher& m, const uint8_t* data, size_t p, size_t lastStart, uint64_t candidates,
                     ScanBudget& budget) {
  for (; candidates; candidates &= candidates - 1) {
    const size_t q = p + lowestSetBit(candidates);
    if (matchesAt(m, data + q, budget)) return q;
    if (budgetSpent(budget, q, lastStart)) return kNoMatch;
  }
  return kNoMatch;
}

constexpr size_t kStep = 64;

// A pattern with a single anchor compares it twice rather than testing for the second in the loop.
inline const Anchor& secondAnchor(const Matcher& m) { return m.second.count ? m.second : m.first; }

// The anchor's keys and fold bits spread over a register of each width, and where it stands in
// the pattern.
struct Keys128 { size_t offset; unsigned count; __m128i fold, keys[kMaxAnchorBytes]; };
struct Keys256 { size_t offset; unsigned count; __m256i fold, keys[kMaxAnchorBytes]; };
struct Keys512 { size_t offset; unsigned count; __m512i fold, keys[kMaxAnchorBytes]; };

OVRA_TARGET("sse2") Keys128 keys128(const Anchor& a) {
  Keys128 k{a.index, a.keyCount, _mm_set1_epi8(char(a.fold)), {}};
  for (size_t i = 0; i < a.keyCount; ++i) k.keys[i] = _mm_set1_epi8(char(a.keys[i]));
  return k;
}

OVRA_TARGET("sse2") inline __m128i hits128(const Keys128& a, const uint8_t* p) {
  const __m128i block = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + a.offset)), a.fold);
  __m128i hits = _mm_cmpeq_epi8(block, a.keys[0]);
  for (unsigned i = 1; i < a.count; ++i) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, a.keys[i]));
  return hits;
}

// Bit k: the anchor stands at start p + k, for the 64 starts of a step.
OVRA_TARGET("sse2") inline uint64_t stepHits128(const Keys128& a, const uint8_t* p) {
  uint64_t bits = 0;
  for (size_t k = 0; k < kStep; k += 16) bits |= uint64_t(uint16_t(_mm_movemask_epi8(hits128(a, p + k)))) << k;
  return bits;
}

// Each scan compares the rarest anchor first and the second only in steps where the first stands.
OVRA_TARGET("sse2")
size_t scanSse2(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart, ScanBudget& budget) {
  const Keys128 first = keys128(m.first), second = keys128(secondAnchor(m));
  size_t p = from;
  // A step reads up to 63 bytes after each anchor's place at p, so it may start at lastStart - 63.
  for (; p + kStep - 1 <= lastStart; p += kStep) {
    const uint64_t firstHits = stepHits128(first, data + p);
    const uint64_t candidates = firstHits ? firstHits & stepHits128(second, data + p) : 0;
    const size_t q = candidates ? verify(m, data, p, lastStart, candidates, budget) : kNoMatch;
    if (q != kNoMatch || budget.stopped()) return q;
  }
  return scanPlain(m, data, p, lastStart, budget);
}

OVRA_TARGET("avx2") Keys256 keys256(const Anchor& a) {
  Keys256 k{a.index, a.keyCount, _mm256_set1_epi8(char(a.fold)), {}};
  for (size_t i = 0; i < a.keyCount; ++i) k.keys[i] = _mm256_set1_epi8(char(a.keys[i]));
  return k;
}

OVRA_TARGET("avx2") inline __m256i hits256(const Keys256& a, const uint8_t* p) {
  const __m256i block =
      _mm256_or_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + a.offset)), a.fold);
  __m256i hits = _mm256_cmpeq_epi8(block, a.keys[0]);
  for (unsigned i = 1; i < a.count; ++i) hits = _mm256_or_si256(hits, _mm256_cmpeq_epi8(block, a.keys[i]));
  return hits;
}

OVRA_TARGET("avx2") inline uint64_t stepHits256(const Keys256& a, const uint8_t* p) {
  const uint64_t low = uint32_t(_mm256_movemask_epi8(hits256(a, p)));
  return low | uint64_t(uint32_t(_mm256_movemask_epi8(hits256(a, p + 32)))) << 32;
}

OVRA_TARGET("avx2")
size_t scanAvx2(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart, ScanBudget& budget) {
  const Keys256 first = keys256(m.first), second = keys256(secondAnchor(m));
  size_t p = from;
  for (; p + kStep - 1 <= lastStart; p += kStep) {
    const uint64_t firstHits = stepHits256(first, data + p);
    const uint64_t candidates = firstHits ? firstHits & stepHits256(second, data + p) : 0;
    const size_t q = candidates ? verify(m, data, p, lastStart, candidates, budget) : kNoMatch;
    if (q != kNoMatch || budget.stopped()) return q;
  }
  return scanPlain(m, data, p, lastStart, budget);
}

OVRA_TARGET("avx512f,avx512bw") Keys512 keys512(const Anchor& a) {
  Keys512 k{a.index, a.keyCount, _mm512_set1_epi8(char(a.fold)), {}};
  for (size_t i = 0; i < a.keyCount; ++i) k.keys[i] = _mm512_set1_epi8(char(a.keys[i]));
  return k;
}

OVRA_TARGET("avx512f,avx512bw") inline uint64_t hits512(const Keys512& a, const uint8_t* p) {
  const __m512i block = _mm512_or_si512(_mm512_loadu_si512(p + a.offset), a.fold);
  uint64_t hits = _mm512_cmpeq_epi8_mask(block, a.keys[0]);
  for (unsigned i = 1; i < a.count; ++i) hits |= _mm512_cmpeq_epi8_mask(block, a.keys[i]);
  return hits;
}

OVRA_TARGET("avx512f,avx512bw")
size_t scanAvx512(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart, ScanBudget& budget) {
  const Keys512 first = keys512(m.first), second = keys512(secondAnchor(m));
  size_t p = from;
  for (; p + kStep - 1 <= lastStart; p += kStep) {
    const uint64_t firstHits = hits512(first, data + p);
    const uint64_t candidates = firstHits ? firstHits & hits512(second, data + p) : 0;
    const size_t q = candidates ? verify(m, data, p, lastStart, candidates, budget) : kNoMatch;
    if (q != kNoMatch || budget.stopped()) return q;
  }
  return scanPlain(m, data, p, lastStart, budget);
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

size_t findNextMatchWith(FindMatch find, const Matcher& m, const uint8_t* data, size_t from, size_t lastStart,
                         ScanBudget& budget) {
  if (m.length == 0 || m.never || from > lastStart || lastStart == kNoMatch) return kNoMatch;
  budget.stoppedAt = kNoMatch;
  if (budget.spent >= budget.limit) {
    budget.stoppedAt = from;
    return kNoMatch;
  }
  // Without an anchor only the portable scan applies.
  return m.first.count ? find(m, data, from, lastStart, budget) : scanPlain(m, data, from, lastStart, budget);
}

size_t findNextMatchWith(FindMatch find, const Matcher& m, const uint8_t* data, size_t from, size_t lastStart) {
  ScanBudget unlimited;
  return findNextMatchWith(find, m, data, from, lastStart, unlimited);
}

// The scan is chosen once, at the first search: the widest of kernelFeatures() (in the sanitizer
// tree, OVRA_PORTABLE_SCAN keeps the portable one, so the tests there cover that form).
size_t findNextMatch(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart, ScanBudget& budget) {
#if defined(OVRA_PORTABLE_SCAN)
  static const FindMatch find = matcherScans().front().find;
#else
  static const FindMatch find = matcherScans(kernelFeatures()).back().find;
#endif
  return findNextMatchWith(find, m, data, from, lastStart, budget);
}

size_t findNextMatch(const Matcher& m, const uint8_t* data, size_t from, size_t lastStart) {
  ScanBudget unlimited;
  return findNextMatch(m, data, from, lastStart, unlimited);
}

std::vector<MatcherScan> matcherScans(const CpuFeatures& cpu) {
  std::vector<MatcherScan> scans = {{"portable", scanPlain}};
#if defined(OVRA_X86)
  if (cpu.sse2) scans.push_back({"sse2", scanSse2});
  if (cpu.avx2) scans.push_back({"avx2", scanAvx2});
  if (cpu.avx512bw && cpu.zmm) scans.push_back({"avx512bw", scanAvx512});
#else
  (void)cpu;
#endif
  return scans;
}

}  // namespace ovra::viewer::transform
