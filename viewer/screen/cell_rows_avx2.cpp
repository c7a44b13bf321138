// The AVX2 row painter. A text row is prepared eight cells per vector: their palette indices and
// glyph numbers come out of the cells with a few lane operations, their colors from the color
// table (three loads for a run of one attribute, gathers otherwise), and the color runs by
// spreading each cell's color over its pixels with one permute per eight pixels. The glyph rows
// go into the bit streams of eight pixel lines at once, one 32-bit lane per line, a group of
// cells filling whole words with shifts known at compile time. Each pixel line is then written
// eight pixels per step, a pixel's bit moved to the sign of its lane for the blend.

#include "common/bit_scan.h"
#include "common/x86_target.h"
#include "viewer/screen/cell_rows_vectors.h"

#if defined(OVRA_X86)

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ovra::viewer::screen {
namespace {

OVRA_TARGET("avx2") inline __m256i all(uint32_t value) { return _mm256_set1_epi32(int(value)); }

OVRA_TARGET("avx2") inline __m256i load8(const uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// ---- pixel lines ----

// Pixels x .. x + 7 of a line, each lane's bit in its sign: ink or paper, over under when kOver
// (without it the colors are final and under is not read).
template <bool kOver>
OVRA_TARGET("avx2")
inline void write8(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                   const uint32_t* paper, int x, __m256i set) {
  __m256i color = _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(load8(paper + x)), _mm256_castsi256_ps(load8(ink + x)),
                       _mm256_castsi256_ps(set)));
  if constexpr (kOver)
    color = _mm256_blendv_epi8(color, load8(under + x),
                               _mm256_cmpeq_epi32(color, _mm256_setzero_si256()));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), color);
}

// Shifts that move bit 8 q + i of a word to the sign of lane i, for each quarter q of the word.
constexpr struct alignas(32) {
  uint32_t quarter[4][8];
} kToSign = {{{31, 30, 29, 28, 27, 26, 25, 24},
              {23, 22, 21, 20, 19, 18, 17, 16},
              {15, 14, 13, 12, 11, 10, 9, 8},
              {7, 6, 5, 4, 3, 2, 1, 0}}};

OVRA_TARGET("avx2") inline __m256i toSign(int q) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(kToSign.quarter[q]));
}

// The bits of pixels x .. x + 7 (any x) at the bottom of a word.
inline uint32_t bitsFrom(const uint32_t* bits, size_t wordStride, int x) {
  uint64_t set = bits[size_t(x >> 5) * wordStride];
  if ((x & 31) > 24) set |= uint64_t(bits[size_t((x >> 5) + 1) * wordStride]) << 32;
  return uint32_t(set >> (x & 31));
}

template <bool kOver>
OVRA_TARGET("avx2")
void writeLine(uint32_t* out, const uint32_t* under, const uint32_t* ink, const uint32_t* paper,
               const uint32_t* bits, size_t wordStride, int pixels) {
  if (pixels < 8) {
    writePixels(out, under, ink, paper, bits, wordStride, 0, pixels);
    return;
  }
  int x = 0;
  for (const uint32_t* word = bits; x + 32 <= pixels; x += 32, word += wordStride) {
    const __m256i set = all(*word);
    for (int q = 0; q < 4; ++q)
      write8<kOver>(out, under, ink, paper, x + 8 * q, _mm256_sllv_epi32(set, toSign(q)));
  }
  for (; x + 8 <= pixels; x += 8)
    write8<kOver>(out, under, ink, paper, x,
                  _mm256_sllv_epi32(all(bitsFrom(bits, wordStride, x)), toSign(0)));
  // The line's last eight pixels, some of them a second time with the same result (in place
  // too: a pixel written shows itself again where its color is transparent).
  if (x < pixels) {
    const int from = pixels - 8;
    write8<kOver>(out, under, ink, paper, from,
                  _mm256_sllv_epi32(all(bitsFrom(bits, wordStride, from)), toSign(0)));
  }
}

// ---- preparing a row ----

// Eight cells from `cells`, of which `left` (any number) belong to the row, one per lane as
// character | attribute << 8; the others are 0.
OVRA_TARGET("avx2") inline __m256i loadCells(const Cell* cells, int left) {
  if (left >= 8)
    return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cells)));
  Cell some[8] = {};
  if (left > 0) std::memcpy(some, cells, size_t(left) * sizeof(Cell));
  return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(some)));
}

// The gathers take every color from the foreground table: the others follow it.
constexpr int kSpaceForegroundAt = kPaletteIndices;
constexpr int kBackgroundAt = 2 * kPaletteIndices;
static_assert(offsetof(CellColorTable, spaceForeground) == kSpaceForegroundAt * sizeof(uint32_t) &&
                  offsetof(CellColorTable, background) == kBackgroundAt * sizeof(uint32_t),
              "the color tables lie one after the other");

// The ink and paper colors of eight cells.
struct Colors8 {
  __m256i ink;
  __m256i paper;
};

// The colors of the cells of one palette index, among eight cells of which `space` are spaces.
OVRA_TARGET("avx2")
inline Colors8 colorsOfOne(const CellColorTable& table, int index, __m256i space) {
  return {_mm256_blendv_epi8(all(table.foreground[size_t(index)]),
                             all(table.spaceForeground[size_t(index)]), space),
          all(table.background[size_t(index)])};
}

// The colors of eight cells from their palette indices and which of them are spaces. Text comes
// in runs of one attribute, where three loads serve all eight cells, and the edge of a run (a
// highlight, a search hit) holds two, where six do; cells of more take gathers.
OVRA_TARGET("avx2")
inline Colors8 colorsOf(const CellColorTable& table, __m256i index, __m256i space) {
  const int first = _mm256_cvtsi256_si32(index);
  const __m256i isFirst = _mm256_cmpeq_epi32(index, all(uint32_t(first)));
  const uint32_t firstLanes = uint32_t(_mm256_movemask_epi8(isFirst));
  if (firstLanes == 0xFFFFFFFF) return colorsOfOne(table, first, space);
  const int other = int(lowestSetBit(~firstLanes) / 4);
  const int second = _mm256_cvtsi256_si32(_mm256_permutevar8x32_epi32(index, all(uint32_t(other))));
  const __m256i isSecond = _mm256_cmpeq_epi32(index, all(uint32_t(second)));
  if (uint32_t(_mm256_movemask_epi8(_mm256_or_si256(isFirst, isSecond))) == 0xFFFFFFFF) {
    const Colors8 a = colorsOfOne(table, first, space), b = colorsOfOne(table, second, space);
    return {_mm256_blendv_epi8(b.ink, a.ink, isFirst),
            _mm256_blendv_epi8(b.paper, a.paper, isFirst)};
  }
  const int* colors = reinterpret_cast<const int*>(table.foreground.data());
  return {_mm256_i32gather_epi32(
              colors, _mm256_add_epi32(index, _mm256_and_si256(space, all(kSpaceForegroundAt))), 4),
          _mm256_i32gather_epi32(colors, _mm256_add_epi32(index, all(kBackgroundAt)), 4)};
}

// Glyph row words of the cell `Cell` of a group added to the group's words of eight pixel lines.
template <int Font, int Cell>
OVRA_TARGET("avx2")
inline void addRows(__m256i* word, const uint16_t* rows) {
  using L = RowLayout<Font, 8>;
  constexpr int kBit = Cell * L::kWidth, kAt = kBit / 32, kShift = kBit % 32;
  const __m256i r = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rows)));
  word[kAt] = _mm256_or_si256(word[kAt], _mm256_slli_epi32(r, kShift));
  if constexpr (kShift + L::kWidth > 32)
    word[kAt + 1] = _mm256_or_si256(word[kAt + 1], _mm256_srli_epi32(r, 32 - kShift));
}

// The glyph rows of a group of cells, laid side by side in whole 32-bit words of all pixel lines,
// eight lines at a time.
template <int Font, size_t... Cell>
OVRA_TARGET("avx2")
inline void packGlyphs(const uint16_t* glyphs, const uint32_t* glyphAt, uint32_t* words,
                       std::index_sequence<Cell...>) {
  using L = RowLayout<Font, 8>;
  for (int v = 0; v < L::kVectors; ++v) {
    __m256i word[L::kGroupWords];
    for (__m256i& w : word) w = _mm256_setzero_si256();
    (addRows<Font, int(Cell)>(word, glyphs + glyphAt[Cell] + 8 * v), ...);
    for (int w = 0; w < L::kGroupWords; ++w)
      _mm256_store_si256(reinterpret_cast<__m256i*>(words + w * L::kLanes + 8 * v), word[w]);
  }
}

template <int Font>
OVRA_TARGET("avx2")
void prepareRow(const TextRow& row, uint32_t* ink, uint32_t* paper, uint32_t* bits) {
  using L = RowLayout<Font, 8>;
  const Spread<L::kWidth, 8>& spread = kSpread<L::kWidth, 8>;
  for (int c = 0, word = 0; c < row.count; c += L::kGroup, word += L::kGroupWords) {
    alignas(32) uint32_t glyphAt[L::kGroup];  // of each cell's rows, from glyph 0
    for (int h = 0; h < L::kGroup; h += 8) {
      const __m256i cells = loadCells(row.cells + c + h, row.count - c - h);
      // Palette index: the entry (attribute bits 0-4) and the reverse bit (6) as bit 5.
      const __m256i index =
          _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(cells, 8), all(0x1F)),
                          _mm256_and_si256(_mm256_srli_epi32(cells, 9), all(0x20)));
      const __m256i space = _mm256_cmpeq_epi32(_mm256_and_si256(cells, all(0xFF)), all(0x20));
      const Colors8 colors = colorsOf(*row.colors, index, space);
      for (int q = 0; q < L::kWidth; ++q) {
        const __m256i to = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(spread.cell[q]));
        const int at = (c + h) * L::kWidth + 8 * q;
        _mm256_store_si256(reinterpret_cast<__m256i*>(ink + at),
                           _mm256_permutevar8x32_epi32(colors.ink, to));
        _mm256_store_si256(reinterpret_cast<__m256i*>(paper + at),
                           _mm256_permutevar8x32_epi32(colors.paper, to));
      }
      // Glyph number: the character, and the ANSI bit (attribute bit 7) as bit 8.
      const __m256i glyph =
          _mm256_or_si256(_mm256_and_si256(cells, all(0xFF)),
                          _mm256_and_si256(_mm256_srli_epi32(cells, 7), all(0x100)));
      _mm256_store_si256(reinterpret_cast<__m256i*>(glyphAt + h),
                         _mm256_mullo_epi32(glyph, all(L::kHeight)));
    }
    packGlyphs<Font>(row.glyphs, glyphAt, bits + word * L::kLanes,
                     std::make_index_sequence<L::kGroup>());
  }
}

struct Avx2Kernels {
  static constexpr int kLanes = 8;
  template <int Font>
  static constexpr auto prepareRow = screen::prepareRow<Font>;
  template <bool kOver>
  static constexpr WriteLine writeLine = screen::writeLine<kOver>;
};

}  // namespace

std::array<PaintRow, kFontCount> avx2RowPainters() {
  return vectorRowPainters<Avx2Kernels>();
}

}  // namespace ovra::viewer::screen

#endif
