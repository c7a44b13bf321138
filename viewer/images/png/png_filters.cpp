#include "viewer/images/png/png_filters.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define OVRA_FILTERS_SSE2 1
#include <emmintrin.h>
#endif

namespace ovra::images {
namespace {

inline uint8_t paeth(int a, int b, int c) {
  const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return uint8_t(a);
  return uint8_t(pb <= pc ? b : c);
}

// Any pixel size, one byte at a time.
bool unfilterBytes(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                   uint32_t bpp) {
  const size_t first = bpp < size ? bpp : size;  // bytes of the first pixel: nothing to their left
  switch (filter) {
    case 1:
      std::memcpy(out, row, first);
      for (size_t i = first; i < size; ++i) out[i] = uint8_t(row[i] + out[i - bpp]);
      return true;
    case 3:
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(row[i] + (prior[i] >> 1));
      for (size_t i = first; i < size; ++i) out[i] = uint8_t(row[i] + ((out[i - bpp] + prior[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < first; ++i) out[i] = uint8_t(row[i] + prior[i]);
      for (size_t i = first; i < size; ++i)
        out[i] = uint8_t(row[i] + paeth(out[i - bpp], prior[i], prior[i - bpp]));
      return true;
  }
  return false;
}

#ifdef OVRA_FILTERS_SSE2

// Sub, Average and Paeth depend on the pixel to the left, so they go one pixel at a time; for
// pixels of 3 and 4 bytes all channels of a pixel are done at once in one SSE2 register. A pixel
// is moved as 4 bytes: `out` and `prior` have a byte of slack, and `row` is read 4 bytes at a time
// except for its last pixel, whose row may end the image data.
inline __m128i load4(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return _mm_cvtsi32_si128(v);
}

inline __m128i load3(const uint8_t* p) { return _mm_cvtsi32_si128(int(p[0] | p[1] << 8 | p[2] << 16)); }

inline void store4(uint8_t* p, __m128i v) {
  const int32_t bits = _mm_cvtsi128_si32(v);
  std::memcpy(p, &bits, 4);
}

// Runs `step(x, i)` for each pixel at byte i with its filtered bytes x.
template <int kBpp, typename Step>
inline void eachPixel(const uint8_t* row, size_t size, Step step) {
  size_t i = 0;
  for (; i + 4 <= size; i += kBpp) step(load4(row + i), i);
  if (i < size) step(load3(row + i), i);
}

template <int kBpp>
void subPixels(const uint8_t* row, uint8_t* out, size_t size) {
  __m128i a = _mm_setzero_si128();
  eachPixel<kBpp>(row, size, [&](__m128i x, size_t i) {
    a = _mm_add_epi8(a, x);
    store4(out + i, a);
  });
}

template <int kBpp>
void averagePixels(const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
  const __m128i one = _mm_set1_epi8(1);
  __m128i a = _mm_setzero_si128();
  eachPixel<kBpp>(row, size, [&](__m128i x, size_t i) {
    const __m128i b = load4(prior + i);
    // floor((a + b) / 2): the rounded-up average less the carry of the lowest bits.
    const __m128i mean = _mm_sub_epi8(_mm_avg_epu8(a, b), _mm_and_si128(_mm_xor_si128(a, b), one));
    a = _mm_add_epi8(x, mean);
    store4(out + i, a);
  });
}

inline __m128i absolute16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i select(__m128i mask, __m128i ifSet, __m128i otherwise) {
  return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

// The predictor in the order that keeps the chain through the left pixel short: pa depends only
// on the row above; b replaces a when pb < pa, and c replaces that when pc is below both. The
// sum stays in 16-bit lanes (masked to a byte) so the next pixel needs no unpacking.
template <int kBpp>
void paethPixels(const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lowByte = _mm_set1_epi16(0xFF);
  __m128i a = zero, c = zero;  // left and upper-left, as 16-bit lanes
  eachPixel<kBpp>(row, size, [&](__m128i x, size_t i) {
    const __m128i b = _mm_unpacklo_epi8(load4(prior + i), zero);
    const __m128i bc = _mm_sub_epi16(b, c);
    const __m128i pa = absolute16(bc);
    const __m128i ac = _mm_sub_epi16(a, c);
    const __m128i pb = absolute16(ac);
    const __m128i pc = absolute16(_mm_add_epi16(bc, ac));
    const __m128i nearerB = _mm_cmpgt_epi16(pa, pb);
    const __m128i nearest = _mm_min_epi16(pa, pb);
    const __m128i ab = select(nearerB, b, a);
    const __m128i predictor = select(_mm_cmpgt_epi16(nearest, pc), c, ab);
    a = _mm_and_si128(_mm_add_epi16(_mm_unpacklo_epi8(x, zero), predictor), lowByte);
    store4(out + i, _mm_packus_epi16(a, zero));
    c = b;
  });
}

void upBytes(const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size) {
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
  return false;
}

#endif

}  // namespace

bool unfilterRow(uint8_t filter, const uint8_t* row, const uint8_t* prior, uint8_t* out, size_t size,
                 uint32_t bpp) {
  switch (filter) {
    case 0:
      std::memcpy(out, row, size);
      return true;
    case 2:
#ifdef OVRA_FILTERS_SSE2
      upBytes(row, prior, out, size);
#else
      for (size_t i = 0; i < size; ++i) out[i] = uint8_t(row[i] + prior[i]);
#endif
      return true;
  }
#ifdef OVRA_FILTERS_SSE2
  if (bpp == 3) return unfilterPixels<3>(filter, row, prior, out, size);
  if (bpp == 4) return unfilterPixels<4>(filter, row, prior, out, size);
#endif
  return unfilterBytes(filter, row, prior, out, size, bpp);
}

}  // namespace ovra::images
