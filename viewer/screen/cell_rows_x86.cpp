// The SSE2 and AVX2 pixel lines, 4 or 8 pixels per step (cell_rows_avx512.cpp has the AVX-512
// painter).

#include "common/x86_target.h"
#include "viewer/screen/cell_rows.h"

#if defined(OVRA_X86)

#include <cstdint>

namespace ovra::viewer::screen {
namespace {

OVRA_TARGET("sse2") inline __m128i load4(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

OVRA_TARGET("avx2") inline __m256i load8(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The bits of pixels x .. x + n - 1 (n dividing 32, x a multiple of n) at the bottom of a word.
inline uint32_t bitsAt(const uint32_t* bits, size_t wordStride, int x) {
  return bits[size_t(x >> 5) * wordStride] >> (x & 31);
}

}  // namespace

OVRA_TARGET("sse2")
void writeLineSse2(uint32_t* out, const uint32_t* under, const uint32_t* ink, const uint32_t* paper,
                   const uint32_t* bits, size_t wordStride, int pixels) {
  const __m128i lane = _mm_set_epi32(8, 4, 2, 1);
  const __m128i zero = _mm_setzero_si128();
  int x = 0;
  for (; x + 4 <= pixels; x += 4) {
    const __m128i nibble = _mm_set1_epi32(int(bitsAt(bits, wordStride, x) & 15u));
    const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(nibble, lane), lane);
    const __m128i color =
        _mm_or_si128(_mm_and_si128(set, load4(ink + x)), _mm_andnot_si128(set, load4(paper + x)));
    const __m128i shown =
        under ? _mm_or_si128(color, _mm_and_si128(_mm_cmpeq_epi32(color, zero), load4(under + x)))
              : color;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), shown);
  }
  writePixels(out, under, ink, paper, bits, wordStride, x, pixels);
}

OVRA_TARGET("avx2")
void writeLineAvx2(uint32_t* out, const uint32_t* under, const uint32_t* ink, const uint32_t* paper,
                   const uint32_t* bits, size_t wordStride, int pixels) {
  const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  const __m256i zero = _mm256_setzero_si256();
  int x = 0;
  for (; x + 8 <= pixels; x += 8) {
    const __m256i byte = _mm256_set1_epi32(int(bitsAt(bits, wordStride, x) & 0xFFu));
    const __m256i set = _mm256_cmpeq_epi32(_mm256_and_si256(byte, lane), lane);
    const __m256i color = _mm256_blendv_epi8(load8(paper + x), load8(ink + x), set);
    const __m256i shown =
        under ? _mm256_or_si256(color,
                                _mm256_and_si256(_mm256_cmpeq_epi32(color, zero), load8(under + x)))
              : color;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), shown);
  }
  writePixels(out, under, ink, paper, bits, wordStride, x, pixels);
}

}  // namespace ovra::viewer::screen

#endif
