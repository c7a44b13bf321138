#pragma once
// Copying a DEFLATE match forward in whole words: the copy may write up to 15 bytes past the
// match's end, so callers use it only where that much output room is left.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/byte_reader.h"

namespace ovra::images {

constexpr size_t kMatchCopySlop = 16;

// `length` bytes from `distance` back (at least 1; every source byte lies in the output).
inline void copyMatch(uint8_t* out, size_t distance, size_t length) {
  const uint8_t* src = out - distance;
  uint8_t* const end = out + length;
  if (distance >= 16) {
    do {
      std::memcpy(out, src, 16);
      out += 16;
      src += 16;
    } while (out < end);
    return;
  }
  if (distance >= 8) {
    do {
      std::memcpy(out, src, 8);
      out += 8;
      src += 8;
    } while (out < end);
    return;
  }
  // A period shorter than 8 bytes: its first 8 bytes built in a register (the bytes of `src`
  // from `out` on are not written yet). Periods that divide 8 repeat that word to the end.
  uint64_t pattern = loadLe64(src) & (~uint64_t(0) >> (64 - 8 * distance));
  for (size_t shift = 8 * distance; shift < 64; shift *= 2) pattern |= pattern << shift;
  if (length <= 8 || 8 % distance == 0) {
    do {
      std::memcpy(out, &pattern, 8);
      out += 8;
    } while (out < end);
    return;
  }
  // Otherwise one repetition of at least 8 bytes (a multiple of the period) is written, then
  // copied 8 bytes at a time from that far back.
  const size_t step = distance * ((8 + distance - 1) / distance);
  for (size_t i = 0; i < step; ++i) out[i] = src[i];
  for (uint8_t* p = out + step; p < end; p += 8) std::memcpy(p, p - step, 8);
}

}  // namespace ovra::images
