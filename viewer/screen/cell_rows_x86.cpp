// The x86 row painters: pixel lines 4 (SSE2), 8 (AVX2) or 16 (AVX-512) pixels per step, and an
// AVX-512 layout of the color runs and bit streams, all the glyph rows of a cell at once.

#include "common/x86_target.h"
#include "viewer/screen/cell_rows.h"

#if defined(OVRA_X86)

#include <cstdint>
#include <utility>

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

// AVX-512: the first n (below 16) lanes of v, one by one (a masked store would do, but is slow on
// some processors that have it).
OVRA_TARGET("avx512f,avx512bw") inline void storeFirst(uint32_t* out, __m512i v, int n) {
  alignas(64) uint32_t lanes[16];
  _mm512_store_si512(lanes, v);
  for (int i = 0; i < n; ++i) out[i] = lanes[i];
}

// AVX-512: the pixel of color `color` over `under`, for sixteen pixels.
OVRA_TARGET("avx512f,avx512bw") inline __m512i over(__m512i color, __m512i under) {
  return _mm512_mask_mov_epi32(color, _mm512_testn_epi32_mask(color, color), under);
}

// AVX-512: the first n (below 16) of sixteen pixels whose bits are `set`.
OVRA_TARGET("avx512f,avx512bw")
inline void writeFirst(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                       const uint32_t* paper, __mmask16 set, int n) {
  const __mmask16 lanes = __mmask16((1u << n) - 1);
  const __m512i color = _mm512_mask_blend_epi32(set, _mm512_maskz_loadu_epi32(lanes, paper),
                                                _mm512_maskz_loadu_epi32(lanes, ink));
  storeFirst(out, over(color, _mm512_maskz_loadu_epi32(lanes, under)), n);
}

// AVX-512: sixteen pixels whose bits are `set`.
OVRA_TARGET("avx512f,avx512bw")
inline void write16(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                    const uint32_t* paper, __mmask16 set) {
  const __m512i color =
      _mm512_mask_blend_epi32(set, _mm512_loadu_si512(paper), _mm512_loadu_si512(ink));
  _mm512_storeu_si512(out, over(color, _mm512_loadu_si512(under)));
}

OVRA_TARGET("avx512f,avx512bw")
void writeLineAvx512(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                     const uint32_t* paper, const uint32_t* bits, size_t wordStride, int pixels) {
  int x = 0;
  for (; x + 32 <= pixels; x += 32, bits += wordStride) {
    const uint32_t set = *bits;
    write16(out + x, under + x, ink + x, paper + x, __mmask16(set));
    write16(out + x + 16, under + x + 16, ink + x + 16, paper + x + 16, __mmask16(set >> 16));
  }
  if (x == pixels) return;
  const uint32_t set = *bits;
  if (x + 16 <= pixels) {
    write16(out + x, under + x, ink + x, paper + x, __mmask16(set));
    x += 16;
    if (x < pixels) writeFirst(out + x, under + x, ink + x, paper + x, __mmask16(set >> 16), pixels - x);
  } else {
    writeFirst(out + x, under + x, ink + x, paper + x, __mmask16(set), pixels - x);
  }
}

// The masked forms with every lane on: the same instructions, without the undefined source that
// makes GCC 12 warn about uninitialized values in the plain forms.
constexpr __mmask16 kAllLanes = 0xFFFF;

// The runs and bit streams with vectors: a cell stores its two colors over its pixels in one store
// each, and its glyph rows go into the streams of all its pixel lines at once, one 32-bit lane per
// line (16 lines per vector), word i of line k at bits[i x lanes + k].
template <int Font>
OVRA_TARGET("avx512f,avx512bw")
void paintRowAvx512(const TextRow& row) {
  constexpr int kWidth = kFontTable[Font].width;
  constexpr int kHeight = kFontTable[Font].height;
  constexpr int kVectors = (kHeight + 15) / 16;
  constexpr int kLanes = 16 * kVectors;
  constexpr int kWords = kMaxRowPixels / 32 + 2;
  static_assert(kWidth <= 16 && 16 * kVectors <= kHeight + kGlyphReadSlack,
                "a cell's colors fit one store and its glyph rows whole loads");
  alignas(64) uint32_t ink[kMaxRowPixels + kRunSlack];
  alignas(64) uint32_t paper[kMaxRowPixels + kRunSlack];
  alignas(64) uint32_t bits[kWords * kLanes];
  __m512i pending[kVectors];
  for (__m512i& v : pending) v = _mm512_setzero_si512();
  int used = 0;  // bits pending in each lane, below 32 between cells
  uint32_t* word = bits;
  for (int c = 0; c < row.count; ++c) {
    const CellPaint p = paintOf(row, c, kHeight);
    if constexpr (kWidth <= 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(ink + c * kWidth),
                          _mm256_set1_epi32(int(p.colors.foreground)));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(paper + c * kWidth),
                          _mm256_set1_epi32(int(p.colors.background)));
    } else {
      _mm512_storeu_si512(ink + c * kWidth, _mm512_set1_epi32(int(p.colors.foreground)));
      _mm512_storeu_si512(paper + c * kWidth, _mm512_set1_epi32(int(p.colors.background)));
    }
    __m512i rows[kVectors];
    const __m128i shift = _mm_cvtsi32_si128(used);
    for (int v = 0; v < kVectors; ++v) {
      rows[v] = _mm512_maskz_cvtepu16_epi32(
          kAllLanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.rows + 16 * v)));
      pending[v] = _mm512_or_si512(pending[v], _mm512_maskz_sll_epi32(kAllLanes, rows[v], shift));
    }
    used += kWidth;
    if (used >= 32) {
      // The word is full: the bits that did not fit start the next one.
      const __m128i carry = _mm_cvtsi32_si128(32 - (used - kWidth));
      for (int v = 0; v < kVectors; ++v) {
        _mm512_store_si512(word + 16 * v, pending[v]);
        pending[v] = _mm512_maskz_srl_epi32(kAllLanes, rows[v], carry);
      }
      word += kLanes;
      used -= 32;
    }
  }
  // The last word, partial or not, and a zero word after it for the readers of two words.
  for (int v = 0; v < kVectors; ++v) {
    _mm512_store_si512(word + 16 * v, pending[v]);
    _mm512_store_si512(word + kLanes + 16 * v, _mm512_setzero_si512());
  }
  const int pixels = row.count * kWidth;
  for (int k = 0; k < kHeight; ++k)
    writeLineAvx512(row.out + k * row.stride, row.under + k * row.stride, ink, paper, bits + k,
                    kLanes, pixels);
}

template <size_t... Font>
std::array<PaintRow, kFontCount> avx512Painters(std::index_sequence<Font...>) {
  return {paintRowAvx512<int(Font)>...};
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
    const __m128i keep = _mm_cmpeq_epi32(color, zero);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(color, _mm_and_si128(keep, load4(under + x))));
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
    const __m256i keep = _mm256_cmpeq_epi32(color, zero);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x),
                        _mm256_or_si256(color, _mm256_and_si256(keep, load8(under + x))));
  }
  writePixels(out, under, ink, paper, bits, wordStride, x, pixels);
}

std::array<PaintRow, kFontCount> avx512RowPainters() {
  return avx512Painters(std::make_index_sequence<kFontCount>());
}

}  // namespace ovra::viewer::screen

#endif
