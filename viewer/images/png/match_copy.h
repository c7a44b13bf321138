#pragma once
// Copying a DEFLATE match forward in whole words: the copy may write up to 31 bytes past the
// match's end, so callers use it only where that much output room is left.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/byte_reader.h"

namespace ovra::images {

constexpr size_t kMatchCopySlop = 32;

// A period shorter than 8 bytes as a word that repeats it (its bytes multiplied by ones a period
// apart: the copies do not overlap, so no carry mixes them), and the most whole periods a word
// holds: that word stored every `step` bytes continues the run (no division needed).
struct ShortPeriod {
  uint64_t word;
  size_t step;
};

struct PeriodTable {
  uint64_t ones[8];
  uint8_t step[8];
  constexpr PeriodTable() : ones(), step() {
    for (int d = 1; d < 8; ++d) {
      for (int shift = 0; shift < 64; shift += 8 * d) ones[d] |= uint64_t(1) << shift;
      step[d] = uint8_t(8 / d * d);
    }
  }
};
constexpr PeriodTable kPeriods;

// `distance` from 1 to 7 (the bytes of `src` from `distance` on are not written yet).
inline ShortPeriod shortPeriod(const uint8_t* src, size_t distance) {
  const uint64_t period = loadLe64(src) & (~uint64_t(0) >> (64 - 8 * distance));
  return {period * kPeriods.ones[distance], kPeriods.step[distance]};
}

// `kChunk` bytes at a time from `src` until `out` reaches `end` (at least once).
template <size_t kChunk>
inline void copyChunks(uint8_t* out, const uint8_t* src, const uint8_t* end) {
  do {
    std::memcpy(out, src, kChunk);
    out += kChunk;
    src += kChunk;
  } while (out < end);
}

// Words from `distance` back (8 or more) until `out` reaches `end`: 32 or 16 bytes at a time when
// no chunk overlaps its own source, 8 otherwise.
inline void copyWords(uint8_t* out, const uint8_t* end, size_t distance) {
  const uint8_t* src = out - distance;
  if (distance >= 32) return copyChunks<32>(out, src, end);
  if (distance >= 16) return copyChunks<16>(out, src, end);
  copyChunks<8>(out, src, end);
}

// `length` bytes from `distance` back (at least 1; every source byte lies in the output).
inline void copyMatch(uint8_t* out, size_t distance, size_t length) {
  const uint8_t* src = out - distance;
  uint8_t* const end = out + length;
  if (distance >= 8) return copyWords(out, end, distance);
  // A period shorter than 8 bytes: its word repeats every 8 bytes when the period divides 8.
  // Otherwise the word is stored twice, a whole number of periods apart, which makes the first
  // repetition of at least 8 bytes; the rest is copied 8 bytes at a time from that far back.
  const ShortPeriod period = shortPeriod(src, distance);
  if (period.step == 8 || length <= 8) {
    do {
      std::memcpy(out, &period.word, 8);
      out += 8;
    } while (out < end);
    return;
  }
  std::memcpy(out, &period.word, 8);
  std::memcpy(out + period.step, &period.word, 8);
  const size_t repetition = period.step + distance;
  for (uint8_t* p = out + repetition; p < end; p += 8) std::memcpy(p, p - repetition, 8);
}

}  // namespace ovra::images
