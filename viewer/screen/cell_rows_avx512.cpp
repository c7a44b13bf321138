// The AVX-512 row painter. A text row is prepared sixteen cells per vector: their palette indices
// and glyph numbers come out of the cells with a few lane operations, their colors from the color
// table held in registers (two-source permutes), and the color runs by spreading each cell's color
// over its pixels with one permute per sixteen pixels. The glyph rows go into the bit streams of
// all pixel lines at once, one 32-bit lane per line, a group of cells filling whole words with
// shifts known at compile time. Each pixel line is then written sixteen pixels per step.

#include "common/x86_target.h"
#include "viewer/screen/cell_rows_vectors.h"

#if defined(OVRA_X86)

#include <cstdint>
#include <utility>

namespace ovra::viewer::screen {
namespace {

// The masked forms with every lane on: the same instructions, without the undefined source that
// makes GCC 12 warn about uninitialized values in the plain forms.
constexpr __mmask16 kAllLanes = 0xFFFF;

OVRA_TARGET("avx512f,avx512bw") inline __m512i all(uint32_t value) {
  return _mm512_set1_epi32(int(value));
}

// ---- pixel lines ----

// Sixteen pixels whose bits are `set`, each ink or paper.
OVRA_TARGET("avx512f,avx512bw")
inline __m512i pick(__mmask16 set, const uint32_t* ink, const uint32_t* paper) {
  return _mm512_mask_blend_epi32(set, _mm512_loadu_si512(paper), _mm512_loadu_si512(ink));
}

// The pixel of color `color` over `under`, for sixteen pixels.
OVRA_TARGET("avx512f,avx512bw") inline __m512i over(__m512i color, __m512i under) {
  return _mm512_mask_mov_epi32(color, _mm512_testn_epi32_mask(color, color), under);
}

// The first n (below 16) of sixteen pixels whose bits are `set`, over `under` when there is one,
// stored lane by lane (a masked store would do, but is slow on some processors that have it).
OVRA_TARGET("avx512f,avx512bw")
inline void writeFirst(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                       const uint32_t* paper, __mmask16 set, int n) {
  const __mmask16 lanes = __mmask16((1u << n) - 1);
  __m512i color = _mm512_mask_blend_epi32(set, _mm512_maskz_loadu_epi32(lanes, paper),
                                          _mm512_maskz_loadu_epi32(lanes, ink));
  if (under) color = over(color, _mm512_maskz_loadu_epi32(lanes, under));
  alignas(64) uint32_t pixels[16];
  _mm512_store_si512(pixels, color);
  for (int i = 0; i < n; ++i) out[i] = pixels[i];
}

// Pixels x .. x + 15 of a line, whose bits are `set`: ink or paper, over under when kOver (without
// it the colors are final and under is not read).
template <bool kOver>
OVRA_TARGET("avx512f,avx512bw")
inline void write16(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                    const uint32_t* paper, int x, __mmask16 set) {
  __m512i color = pick(set, ink + x, paper + x);
  if constexpr (kOver) color = over(color, _mm512_loadu_si512(under + x));
  _mm512_storeu_si512(out + x, color);
}

template <bool kOver>
OVRA_TARGET("avx512f,avx512bw")
void writeLine(uint32_t* out, const uint32_t* under, const uint32_t* ink, const uint32_t* paper,
               const uint32_t* bits, size_t wordStride, int pixels) {
  int x = 0;
  const uint32_t* word = bits;
  for (; x + 32 <= pixels; x += 32, word += wordStride) {
    write16<kOver>(out, under, ink, paper, x, __mmask16(*word));
    write16<kOver>(out, under, ink, paper, x + 16, __mmask16(*word >> 16));
  }
  if (x + 16 <= pixels) {
    write16<kOver>(out, under, ink, paper, x, __mmask16(*word));
    x += 16;
  }
  if (x == pixels) return;
  if (pixels < 16) {
    writeFirst(out, under, ink, paper, __mmask16(*bits), pixels);
    return;
  }
  // The line's last sixteen pixels, some of them a second time with the same result (in place
  // too: a pixel written shows itself again where its color is transparent).
  const int from = pixels - 16;
  uint64_t set = bits[size_t(from >> 5) * wordStride];
  if ((from & 31) > 16) set |= uint64_t(bits[size_t((from >> 5) + 1) * wordStride]) << 32;
  write16<kOver>(out, under, ink, paper, from, __mmask16(set >> (from & 31)));
}

// ---- preparing a row ----

// One color of every palette index, in four registers.
struct ColorVectors {
  __m512i quarter[4];
};

OVRA_TARGET("avx512f,avx512bw")
inline ColorVectors colorVectors(const std::array<uint32_t, kPaletteIndices>& colors) {
  ColorVectors v;
  for (int q = 0; q < 4; ++q) v.quarter[q] = _mm512_loadu_si512(colors.data() + 16 * q);
  return v;
}

// The colors of sixteen palette indices (the low five bits of `index` pick within a half of the
// table, `upper` the half).
OVRA_TARGET("avx512f,avx512bw")
inline __m512i lookUp(const ColorVectors& t, __m512i index, __mmask16 upper) {
  return _mm512_mask_blend_epi32(upper, _mm512_permutex2var_epi32(t.quarter[0], index, t.quarter[1]),
                                 _mm512_permutex2var_epi32(t.quarter[2], index, t.quarter[3]));
}

// Word i of a vector moved to the low half of its 32-bit lane i.
constexpr struct alignas(64) {
  uint16_t word[32];
} kWiden = {{0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0,
             8, 0, 9, 0, 10, 0, 11, 0, 12, 0, 13, 0, 14, 0, 15, 0}};

// Sixteen cells from `cells`, of which `left` (any number) belong to the row, one per lane as
// character | attribute << 8; the others are 0.
OVRA_TARGET("avx512f,avx512bw") inline __m512i loadCells(const Cell* cells, int left) {
  const __mmask32 live = left >= 16 ? 0xFFFF : left > 0 ? (1u << left) - 1 : 0;
  return _mm512_maskz_permutexvar_epi16(0x55555555, _mm512_load_si512(kWiden.word),
                                        _mm512_maskz_loadu_epi16(live, cells));
}

// The glyph rows of a group of cells, laid side by side in whole 32-bit words of all pixel lines.
template <int Font>
struct GlyphWords {
  using L = RowLayout<Font, 16>;
  __m512i word[L::kGroupWords][L::kVectors];

  OVRA_TARGET("avx512f,avx512bw") void clear() {
    for (auto& w : word)
      for (__m512i& v : w) v = _mm512_setzero_si512();
  }

  // The glyph rows of the group's cell `Cell`, from `rows`.
  template <int Cell>
  OVRA_TARGET("avx512f,avx512bw") void add(const uint16_t* rows) {
    constexpr int kBit = Cell * L::kWidth, kAt = kBit / 32, kShift = kBit % 32;
    for (int v = 0; v < L::kVectors; ++v) {
      const __m512i r = _mm512_maskz_cvtepu16_epi32(
          kAllLanes, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows + 16 * v)));
      word[kAt][v] = _mm512_or_si512(word[kAt][v], _mm512_maskz_slli_epi32(kAllLanes, r, kShift));
      if constexpr (kShift + L::kWidth > 32)
        word[kAt + 1][v] = _mm512_or_si512(word[kAt + 1][v], _mm512_maskz_srli_epi32(kAllLanes, r, 32 - kShift));
    }
  }

  OVRA_TARGET("avx512f,avx512bw") void store(uint32_t* words) const {
    for (int w = 0; w < L::kGroupWords; ++w)
      for (int v = 0; v < L::kVectors; ++v)
        _mm512_store_si512(words + w * L::kLanes + 16 * v, word[w][v]);
  }
};

template <int Font, size_t... Cell>
OVRA_TARGET("avx512f,avx512bw")
inline void packGlyphs(const uint16_t* glyphs, const uint32_t* glyphAt, uint32_t* words,
                       std::index_sequence<Cell...>) {
  GlyphWords<Font> group;
  group.clear();
  (group.template add<int(Cell)>(glyphs + glyphAt[Cell]), ...);
  group.store(words);
}

template <int Font>
OVRA_TARGET("avx512f,avx512bw")
void prepareRow(const TextRow& row, uint32_t* ink, uint32_t* paper, uint32_t* bits) {
  using L = RowLayout<Font, 16>;
  const ColorVectors foreground = colorVectors(row.colors->foreground);
  const ColorVectors spaceForeground = colorVectors(row.colors->spaceForeground);
  const ColorVectors background = colorVectors(row.colors->background);
  const Spread<L::kWidth, 16>& spread = kSpread<L::kWidth, 16>;
  for (int c = 0, word = 0; c < row.count; c += L::kGroup, word += L::kGroupWords) {
    alignas(64) uint32_t glyphAt[L::kGroup];  // of each cell's rows, from glyph 0
    for (int h = 0; h < L::kGroup; h += 16) {
      const __m512i cells = loadCells(row.cells + c + h, row.count - c - h);
      // Palette index: the entry (attribute bits 0-4) and the reverse bit (6) as bit 5.
      const __m512i index = _mm512_ternarylogic_epi32(
          _mm512_maskz_srli_epi32(kAllLanes, cells, 8),
          _mm512_maskz_srli_epi32(kAllLanes, cells, 9), all(0x1F), 0xE4);
      const __mmask16 upper = _mm512_test_epi32_mask(index, all(0x20));
      const __mmask16 space = _mm512_cmpeq_epi32_mask(_mm512_and_si512(cells, all(0xFF)), all(0x20));
      const __m512i ink16 = _mm512_mask_mov_epi32(lookUp(foreground, index, upper), space,
                                                  lookUp(spaceForeground, index, upper));
      const __m512i paper16 = lookUp(background, index, upper);
      for (int q = 0; q < L::kWidth; ++q) {
        const __m512i to = _mm512_loadu_si512(spread.cell[q]);
        const int at = (c + h) * L::kWidth + 16 * q;
        _mm512_store_si512(ink + at, _mm512_maskz_permutexvar_epi32(kAllLanes, to, ink16));
        _mm512_store_si512(paper + at, _mm512_maskz_permutexvar_epi32(kAllLanes, to, paper16));
      }
      // Glyph number: the character, and the ANSI bit (attribute bit 7) as bit 8.
      const __m512i glyph = _mm512_ternarylogic_epi32(
          cells, _mm512_and_si512(_mm512_maskz_srli_epi32(kAllLanes, cells, 7), all(0x100)), all(0xFF), 0xE4);
      _mm512_store_si512(glyphAt + h, _mm512_mullo_epi32(glyph, all(L::kHeight)));
    }
    packGlyphs<Font>(row.glyphs, glyphAt, bits + word * L::kLanes,
                     std::make_index_sequence<L::kGroup>());
  }
}

struct Avx512Kernels {
  static constexpr int kLanes = 16;
  template <int Font>
  static constexpr auto prepareRow = screen::prepareRow<Font>;
  template <bool kOver>
  static constexpr WriteLine writeLine = screen::writeLine<kOver>;
};

}  // namespace

std::array<PaintRow, kFontCount> avx512RowPainters() {
  return vectorRowPainters<Avx512Kernels>();
}

}  // namespace ovra::viewer::screen

#endif
