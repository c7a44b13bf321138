#pragma once
// The index of the lowest set bit of a 64-bit word, with each compiler's own instruction (the
// scanning kernels find the first marked byte of a block with it). The word must not be zero.

#include <cstdint>
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#endif

namespace ovra {

inline uint32_t lowestSetBit(uint64_t word) {
#if defined(__GNUC__) || defined(__clang__)
  return uint32_t(__builtin_ctzll(word));
#elif defined(_M_X64)
  unsigned long k;
  _BitScanForward64(&k, word);
  return uint32_t(k);
#else
  unsigned long k;
  if (_BitScanForward(&k, uint32_t(word))) return uint32_t(k);
  _BitScanForward(&k, uint32_t(word >> 32));
  return uint32_t(k) + 32;
#endif
}

}  // namespace ovra
