// Sub, Average and Paeth depend on the pixel to the left, so they go one pixel at a time, all
// channels of a pixel at once in one SSE2 register. A pixel is moved as 4 bytes (pixels of 3 and 4
// bytes) or 8 (6 and 8 bytes): the rows have slack for what lies beyond their last pixel.

#include <cstring>

#include "viewer/images/png/png_filters.h"

#if defined(OVRA_X86)

namespace ovra::images {
namespace {

template <int kBpp>
OVRA_TARGET("sse2") inline __m128i loadPixel(const uint8_t* p) {
  if (kBpp > 4) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}

template <int kBpp>
OVRA_TARGET("sse2") inline void storePixel(uint8_t* p, __m128i v) {
  if (kBpp > 4) return _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
  const int32_t bits = _mm_cvtsi128_si32(v);
  std::memcpy(p, &bits, 4);
}

template <int kBpp>
OVRA_TARGET("sse2") void subPixels(const uint8_t* row, uint8_t* out, size_t size) {
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i < size; i += kBpp) {
    a = _mm_add_epi8(a, loadPixel<kBpp>(row + i));
    storePixel<kBpp>(out + i, a);
  }
}

template <int kBpp>
OVRA_TARGET("sse2") void averagePixels(const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  for (size_t i = 0; i < size; i += kBpp) {
    const __m128i b = loadPixel<kBpp>(prior + i);
    // floor((a + b) / 2): the rounded-up average less the carry of the lowest bits.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(loadPixel<kBpp>(row + i), mean);
    storePixel<kBpp>(out + i, a);
  }
}

OVRA_TARGET("sse2") inline __m128i absolute16(__m128i v) {
  return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

OVRA_TARGET("sse2") inline __m128i select(__m128i mask, __m128i ifSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// The predictor in the order that keeps the chain through the left pixel short: pa depends only
// on the row above; b replaces a when pb < pa, and c replaces that when pc is below both. The
// sum stays in 16-bit lanes (masked to a byte) so the next pixel needs no unpacking.
template <int kBpp>
OVRA_TARGET("sse2") void paethPixels(const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lowByte = _mm_set1_epi16(0xFF);
  __m128i a = zero, c = zero;  // left and upper-left, as 16-bit lanes
  for (size_t i = 0; i < size; i += kBpp) {
    const __m128i b = _mm_unpacklo_epi8(loadPixel<kBpp>(prior + i), zero);
    const __m128i bc = _mm_sub_epi16(b, c);
    const __m128i pa = absolute16(bc);
    const __m128i ac = _mm_sub_epi16(a, c);
    const __m128i pb = absolute16(ac);
    const __m128i pc = absolute16(_mm_add_epi16(bc, ac));
    const __m128i nearerB = _mm_cmpgt_epi16(pa, pb);
    const __m128i nearest = _mm_min_epi16(pa, pb);
    const __m128i ab = select(nearerB, b, a);
    const __m128i predictor = select(_mm_cmpgt_epi16(nearest, pc), c, ab);
    a = _mm_and_si128(_mm_add_epi16(_mm_unpacklo_epi8(loadPixel<kBpp>(row + i), zero), predictor), lowByte);
    storePixel<kBpp>(out + i, _mm_packus_epi16(a, zero));
    c = b;
  }
}

OVRA_TARGET("sse2") void upBytes(const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
  size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(x, b));
  }
  for (; i < size; ++i) out[i] = uint8_t(row[i] + prior[i]);
}

template <int kBpp>
bool unfilterPixels(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
  switch (filter) {
    case 1: subPixels<kBpp>(row, out, size); return true;
    case 3: averagePixels<kBpp>(row, prior, out, size); return true;
    case 4: paethPixels<kBpp>(row, prior, out, size); return true;
  }
  return unfilterRowPortable(filter, row, prior, out, size, kBpp);
}

}  // namespace

bool unfilterRowSse2(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                     uint32_t bpp) {
  if (filter == 2) return upBytes(row, prior, out, size), true;
  switch (bpp) {
    case 3: return unfilterPixels<3>(filter, row, prior, out, size);
    case 4: return unfilterPixels<4>(filter, row, prior, out, size);
    case 6: return unfilterPixels<6>(filter, row, prior, out, size);
    case 8: return unfilterPixels<8>(filter, row, prior, out, size);
  }
  return unfilterRowPortable(filter, row, prior, out, size, bpp);
}

}  // namespace ovra::images

#endif
