#include "viewer/images/png/inflate_fast.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/x86_target.h"
#include "viewer/images/png/huffman.h"
#include "viewer/images/png/match_copy.h"

// The loop's body is inlined into each variant, so every one is compiled for its own extensions.
#if defined(_MSC_VER) && !defined(__clang__)
#define OVRA_INFLATE_BODY __forceinline
#else
#define OVRA_INFLATE_BODY inline __attribute__((always_inline))
#endif

namespace ovra::images::inflate_fast {
namespace {

using namespace huffman;

constexpr uint64_t kLiteralMask = (uint64_t(1) << kLiteralRootBits) - 1;
constexpr uint64_t kDistanceMask = (uint64_t(1) << kDistanceRootBits) - 1;

// The low `n` bits (n < 64).
inline uint64_t lowBits(uint64_t bits, uint8_t n) { return bits & ((uint64_t(1) << n) - 1); }

// The value of a length or distance entry: its base plus the extra bits after the code. Such an
// entry has no flags, so its low byte is the count of bits it takes, and the next its code length.
inline size_t withExtra(uint64_t bits, uint32_t entry) {
  return (entry >> kValueShift) + size_t(lowBits(bits, uint8_t(entry)) >> uint8_t(entry >> kCodeLengthShift));
}

// Most matches are short: for every match whose first word does not overlap its own output (a
// distance from 8 on, or a match no longer than its distance, as pixels repeated once give),
// three 8-byte words are copied without a branch on the length, which is seldom longer (more
// words cost more than the branch: the next matches' loads then span more of these stores); the
// rest of a long match goes 32 or 16 bytes at a time when its distance allows; a run of a shorter
// period is its period word stored three times when that covers it, else as copyMatch makes it.
constexpr size_t kWordsAtOnce = 3;
// Three period words a whole number of periods apart hold at least 2 * 5 + 8 bytes of the run.
constexpr size_t kPeriodicAtOnce = 18;

inline void copyShortMatch(uint8_t* out, size_t distance, size_t length) {
  const uint8_t* src = out - distance;
  if (length <= 8 * kWordsAtOnce && length <= distance) {
    // The source lies before the output: all words read before any is written, so that no read
    // waits for the writes of this copy.
    uint8_t words[8 * kWordsAtOnce];
    std::memcpy(words, src, sizeof words);
    std::memcpy(out, words, sizeof words);
    return;
  }
  if (distance < 8) {  // longer than its period
    if (length > kPeriodicAtOnce) return copyMatch(out, distance, length);
    const ShortPeriod period = shortPeriod(src, distance);
    for (size_t i = 0; i < 3; ++i) std::memcpy(out + i * period.step, &period.word, 8);
    return;
  }
  for (size_t i = 0; i < 8 * kWordsAtOnce; i += 8) std::memcpy(out + i, src + i, 8);
  if (length > 8 * kWordsAtOnce) copyWords(out + 8 * kWordsAtOnce, out + length, distance);
}

static_assert(kRoom >= 258 + 8 * kWordsAtOnce + 8 && kRoom >= 258 + kMatchCopySlop,
              "a round of literals or a match must fit");

// One or two literals written with one 16-bit store (the second byte is overwritten later when
// it is not a literal).
inline uint8_t* putLiterals(uint8_t* out, uint32_t entry) {
  const uint16_t pair = uint16_t(entry >> kLiteralShift);
  std::memcpy(out, &pair, 2);
  return out + literalCount(entry);
}

// Each round starts with a refill, after which all 64 bits of the buffer are input bits, and with
// the root entry of the next symbol already looked up: the lookup of a symbol overlaps the refill
// and the copy of the match before it. A round decodes up to four root literal entries (48 bits),
// one long literal (15), or a length and a distance (48), and looks up the next root entry (12)
// from the bits still there.
OVRA_INFLATE_BODY End decode(Cursor& cursor, const uint8_t* inEnd, const uint8_t* start, uint8_t* end,
                             const uint32_t* literals, const uint32_t* distances) {
  const uint8_t* in = cursor.in;
  uint64_t bits = cursor.bits;
  uint32_t count = cursor.count;
  uint8_t* out = cursor.out;
  // Only the low six bits of `count` are kept up to date: the shifts take no more, and the entries
  // consumed whole (literals, lengths, distances: no flags in their low byte) are subtracted whole.
  // Each refill's word is read at the refill before it, so that no refill waits for its load (as
  // it would after a mispredicted branch).
  uint64_t word = loadLe64(in);
  const auto refill = [&] {
    bits |= word << (count & 63);
    in += (~count & 63) >> 3;
    count |= 56;
    word = loadLe64(in);
  };
  const auto consume = [&](uint32_t n) {
    bits >>= (n & 63);
    count -= n;
  };
  // The rounds that surely keep both margins: each advances the output by at most 258 bytes and
  // the input by at most 7 (reading 8 beyond), so the margins are checked once for many rounds.
  const auto roundsLeft = [&]() -> size_t {
    if (size_t(end - out) < kRoom || size_t(inEnd - in) < kInput) return 0;
    const size_t byOutput = (size_t(end - out) - kRoom) / 258, byInput = (size_t(inEnd - in) - kInput) / 7;
    return 1 + (byOutput < byInput ? byOutput : byInput);
  };
  End result = End::Margin;
  refill();
  uint32_t entry = literals[bits & kLiteralMask];
  for (size_t rounds; result == End::Margin && (rounds = roundsLeft()) != 0;) {
    do {
      refill();
      if (isLiteral(entry)) {
        const auto literal = [&] {
          consume(entry);
          out = putLiterals(out, entry);
          entry = literals[bits & kLiteralMask];
        };
        literal();
        if (isLiteral(entry)) {
          literal();
          if (isLiteral(entry)) {
            literal();
            if (isLiteral(entry)) literal();
          }
        }
        continue;
      }
      if (entry & kExceptional) {
        if (entry & kSubtable) {
          consume(kLiteralRootBits);
          entry = literals[entryValue(entry) + lowBits(bits, (entry >> kSubtableBitsShift) & 0xF)];
          if (isLiteral(entry)) {
            consume(entry & kTotalBitsMask);
            *out++ = uint8_t(entry >> kLiteralShift);
            entry = literals[bits & kLiteralMask];
            continue;
          }
        }
        if (entry & kExceptional) {
          if (entry & kEndOfBlock) {
            consume(entry & kTotalBitsMask);
            result = End::BlockEnd;
          } else {
            result = End::Failed;
          }
          break;
        }
      }
      size_t length;
      uint64_t atDistance;
      uint32_t code;
      if (entry & kMatchPair) {  // the distance's lookup is off the way to the next symbol
        length = entry >> kValueShift;
        atDistance = bits >> ((entry >> kCodeLengthShift) & 0xF);
        consume(entry);
        code = distances[atDistance & kDistanceMask];
      } else {
        length = withExtra(bits, entry);
        consume(entry);
        code = distances[bits & kDistanceMask];
        if (code & kExceptional) {
          if (code & kSubtable) {
            consume(kDistanceRootBits);
            code = distances[entryValue(code) + lowBits(bits, (code >> kSubtableBitsShift) & 0xF)];
          }
          if (code & kExceptional) {
            result = End::Failed;
            break;
          }
        }
        atDistance = bits;
        consume(code);
      }
      const size_t distance = withExtra(atDistance, code);
      if (distance > size_t(out - start)) {  // before the start of the output
        result = End::Failed;
        break;
      }
      entry = literals[bits & kLiteralMask];
      copyShortMatch(out, distance, length);
      out += length;
    } while (--rounds);
  }
  count &= 63;
  cursor = {in, bits, count, out};
  return result;
}

End portable(Cursor& cursor, const uint8_t* inEnd, const uint8_t* start, uint8_t* end, const uint32_t* literals,
             const uint32_t* distances) {
  return decode(cursor, inEnd, start, end, literals, distances);
}

#if defined(OVRA_X86)
OVRA_TARGET("bmi,bmi2")
End withBmi2(Cursor& cursor, const uint8_t* inEnd, const uint8_t* start, uint8_t* end, const uint32_t* literals,
             const uint32_t* distances) {
  return decode(cursor, inEnd, start, end, literals, distances);
}
// Long matches copied 32 bytes at a time.
OVRA_TARGET("bmi,bmi2,avx2")
End withAvx2(Cursor& cursor, const uint8_t* inEnd, const uint8_t* start, uint8_t* end, const uint32_t* literals,
             const uint32_t* distances) {
  return decode(cursor, inEnd, start, end, literals, distances);
}
#endif

}  // namespace

std::vector<Variant> variants(const CpuFeatures& cpu) {
  std::vector<Variant> all{{"portable", portable}};
#if defined(OVRA_X86)
  if (cpu.bmi2) all.push_back({"bmi2", withBmi2});
  if (cpu.bmi2 && cpu.avx2) all.push_back({"avx2", withAvx2});
#else
  (void)cpu;
#endif
  return all;
}

Loop chosen() {
#if defined(OVRA_PORTABLE_PNG)
  static const Loop loop = portable;
#else
  static const Loop loop = variants(kernelFeatures()).back().run;
#endif
  return loop;
}

}  // namespace ovra::images::inflate_fast
