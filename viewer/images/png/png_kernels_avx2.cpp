// The AVX2 forms. Paeth on one row is a chain through the pixel to the left, one pixel at a time
// whatever the register width; but a row needs of the row above only the pixels up to its own, so
// four rows go at once, each one pixel behind the row above it: one 16-bit lane group per row, and
// a step's output pixels are, shifted by a group, the next step's upper pixels. The channel swaps
// reorder bytes with pshufb.

#include <cstring>

#include "viewer/images/png/png_kernels.h"

#if defined(OVRA_X86)

namespace ovra::images {
namespace {

constexpr size_t kRows = 4;

OVRA_TARGET("avx2") inline int32_t load32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

OVRA_TARGET("avx2") inline void store32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }

// One step of the four-row Paeth: group j of the 16-bit lanes holds row j's pixel x - j. `a` is
// the output of the step before (each row's left pixel), `c` the upper pixels of the step before
// (each row's upper-left). kEdge: some rows' pixels lie outside their row (before the first pixel
// they must read as zeros, so that what the rows below take from them is zero; after the last
// they are neither read nor written).
template <int kBpp, bool kEdge>
OVRA_TARGET("avx2") inline void paethStep(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs,
                                          size_t width, size_t x, __m256i& a, __m256i& c) {
  int32_t filtered[kRows];
  for (size_t j = 0; j < kRows; ++j) {
    const size_t px = x - j;  // wraps around for the rows not yet begun
    filtered[j] = !kEdge || px < width ? load32(rows[j] + px * kBpp) : 0;
  }
  const int32_t above = !kEdge || x < width ? load32(prior + x * kBpp) : 0;
  const __m256i xs = _mm256_cvtepu8_epi16(_mm_setr_epi32(filtered[0], filtered[1], filtered[2], filtered[3]));
  // Upper pixels: the prior row's for row 0, the last step's output of the row above for the others.
  const __m256i shifted = _mm256_permute4x64_epi64(a, _MM_SHUFFLE(2, 1, 0, 0));
  const __m256i b =
      _mm256_blend_epi32(shifted, _mm256_castsi128_si256(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(above))), 0x03);
  const __m256i bc = _mm256_sub_epi16(b, c);
  const __m256i ac = _mm256_sub_epi16(a, c);
  const __m256i pa = _mm256_abs_epi16(bc);
  const __m256i pb = _mm256_abs_epi16(ac);
  const __m256i pc = _mm256_abs_epi16(_mm256_add_epi16(bc, ac));
  const __m256i ab = _mm256_blendv_epi8(a, b, _mm256_cmpgt_epi16(pa, pb));
  const __m256i predictor = _mm256_blendv_epi8(ab, c, _mm256_cmpgt_epi16(_mm256_min_epi16(pa, pb), pc));
  a = _mm256_and_si256(_mm256_add_epi16(xs, predictor), _mm256_set1_epi16(0xFF));
  c = b;
  const __m128i bytes = _mm_packus_epi16(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
  const int32_t pixels[kRows] = {_mm_cvtsi128_si32(bytes), _mm_extract_epi32(bytes, 1),
                                      _mm_extract_epi32(bytes, 2), _mm_extract_epi32(bytes, 3)};
  for (size_t j = 0; j < kRows; ++j) {
    const size_t px = x - j;
    if (!kEdge || px < width) store32(outs[j] + px * kBpp, pixels[j]);
  }
}

template <int kBpp>
OVRA_TARGET("avx2") void paethRows(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs,
                                   size_t size) {
  const size_t width = size / kBpp, last = width + kRows - 1;  // steps: 0 .. last - 1
  __m256i a = _mm256_setzero_si256(), c = _mm256_setzero_si256();
  size_t x = 0;
  for (; x < kRows - 1 && x < last; ++x) paethStep<kBpp, true>(rows, prior, outs, width, x, a, c);
  for (; x < width; ++x) paethStep<kBpp, false>(rows, prior, outs, width, x, a, c);
  for (; x < last; ++x) paethStep<kBpp, true>(rows, prior, outs, width, x, a, c);
}

}  // namespace

bool paethRowsAvx2(const uint8_t* const* rows, const uint8_t* prior, uint8_t* const* outs, size_t size,
                   uint32_t bpp) {
  if (bpp == 3) return paethRows<3>(rows, prior, outs, size), true;
  if (bpp == 4) return paethRows<4>(rows, prior, outs, size), true;
  return false;
}

OVRA_TARGET("avx2") void bgrFromRgbAvx2(const uint8_t* in, size_t count, uint8_t* out) {
  // Four pixels (12 bytes) per step, read and written 16 bytes at a time while 16 remain.
  const __m128i order = _mm_setr_epi8(2, 1, 0, 5, 4, 3, 8, 7, 6, 11, 10, 9, 12, 13, 14, 15);
  const size_t size = count * 3;
  size_t i = 0;
  for (; i + 16 <= size; i += 12) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_shuffle_epi8(v, order));
  }
  for (; i < size; i += 3) {
    out[i] = in[i + 2];
    out[i + 1] = in[i + 1];
    out[i + 2] = in[i];
  }
}

OVRA_TARGET("avx2") void bgraFromRgbaAvx2(const uint8_t* in, size_t count, uint8_t* out) {
  const __m256i order = _mm256_setr_epi8(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15,  //
                                         2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
  const size_t size = count * 4;
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_shuffle_epi8(v, order));
  }
  for (; i < size; i += 4) {
    out[i] = in[i + 2];
    out[i + 1] = in[i + 1];
    out[i + 2] = in[i];
    out[i + 3] = in[i + 3];
  }
}

}  // namespace ovra::images

#endif
