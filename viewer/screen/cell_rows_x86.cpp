// The SSE2 pixel line, 4 pixels per step (cell_rows_avx2.cpp and cell_rows_avx512.cpp have the
// wider painters).

#include "common/x86_target.h"
#include "viewer/screen/cell_rows.h"

#if defined(OVRA_X86)

#include <cstdint>

namespace ovra::viewer::screen {
namespace {

OVRA_TARGET("sse2") inline __m128i load4(const uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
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

}  // namespace ovra::viewer::screen

#endif
