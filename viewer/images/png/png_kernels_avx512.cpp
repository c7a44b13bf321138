// The AVX-512 forms: the Paeth of png_kernels_avx2.cpp on eight rows at once, in 512-bit
// registers with mask compares and blends, and the red-blue swap of 4-byte pixels 64 bytes at a
// time.

#include <cstring>

#include "viewer/images/png/png_kernels.h"

#if defined(OVRA_X86)

// GCC 12 warns about the don't-care lanes its AVX-512 intrinsics leave undefined (its bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace ovra::images {
namespace {

constexpr size_t kRows = 8;

#define OVRA_AVX512 OVRA_TARGET("avx2,avx512f,avx512bw")

OVRA_AVX512 inline int32_t load32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

OVRA_AVX512 inline void store32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

// Group j of the 16-bit lanes holds row j's pixel x - j; see paethStep in png_kernels_avx2.cpp.
template <int kBpp, bool kEdge>
OVRA_AVX512 inline void paethStep(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs,
                                  size_t width, size_t x, __m512i& a, __m512i& c) {
  int32_t filtered[kRows];
  for (size_t j = 0; j < kRows; ++j) {
    const size_t px = x - j;  // wraps around for the rows not yet begun
    filtered[j] = !kEdge || px < width ? load32(rows[j] + px * kBpp) : 0;
  }
  const int32_t above = !kEdge || x < width ? load32(prior + x * kBpp) : 0;
  const __m512i xs = _mm512_cvtepu8_epi16(_mm256_setr_epi32(filtered[0], filtered[1], filtered[2], filtered[3],
                                                            filtered[4], filtered[5], filtered[6], filtered[7]));
  // Upper pixels: the prior row's (broadcast, its last copy shifted in) for row 0, the last step's
  // output of the row above for the others.
  const __m512i upper = _mm512_broadcastq_epi64(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(above)));
  const __m512i b = _mm512_alignr_epi64(a, upper, 7);
  const __m512i bc = _mm512_sub_epi16(b, c);
  const __m512i ac = _mm512_sub_epi16(a, c);
  const __m512i pa = _mm512_abs_epi16(bc);
  const __m512i pb = _mm512_abs_epi16(ac);
  const __m512i pc = _mm512_abs_epi16(_mm512_add_epi16(bc, ac));
  const __m512i ab = _mm512_mask_blend_epi16(_mm512_cmpgt_epi16_mask(pa, pb), a, b);
  const __m512i predictor = _mm512_mask_blend_epi16(_mm512_cmpgt_epi16_mask(_mm512_min_epi16(pa, pb), pc), ab, c);
  a = _mm512_and_si512(_mm512_add_epi16(xs, predictor), _mm512_set1_epi16(0xFF));
  c = b;
  int32_t pixels[kRows];
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), _mm512_cvtepi16_epi8(a));
  for (size_t j = 0; j < kRows; ++j) {
    const size_t px = x - j;
    if (!kEdge || px < width) store32(outs[j] + px * kBpp, pixels[j]);
  }
}

template <int kBpp>
OVRA_AVX512 void paethRows(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs, size_t size) {
  const size_t width = size / kBpp, last = width + kRows - 1;  // steps: 0 .. last - 1
  __m512i a = _mm512_setzero_si512(), c = _mm512_setzero_si512();
  size_t x = 0;
  for (; x < kRows - 1 && x < last; ++x) paethStep<kBpp, true>(rows, prior, outs, width, x, a, c);
  for (; x < width; ++x) paethStep<kBpp, false>(rows, prior, outs, width, x, a, c);
  for (; x < last; ++x) paethStep<kBpp, true>(rows, prior, outs, width, x, a, c);
}

}  // namespace

bool paethRowsAvx512(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs, size_t size,
                     uint32_t bpp) {
  if (bpp == 3) return paethRows<3>(rows, prior, outs, size), true;
  if (bpp == 4) return paethRows<4>(rows, prior, outs, size), true;
  return false;
}

OVRA_AVX512 void bgraFromRgbaAvx512(const uint8_t* in, size_t count, uint8_t* out) {
  const __m512i order = _mm512_broadcast_i32x4(_mm_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15));
  const size_t size = count * 4;
  size_t i = 0;
  for (; i + 64 <= size; i += 64) {
    const __m512i v = _mm512_loadu_si512(in + i);
    _mm512_storeu_si512(out + i, _mm512_shuffle_epi8(v, order));
  }
  bgraFromRgbaAvx2(in + i, count - i / 4, out + i);
}

}  // namespace ovra::images

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif
