/*
 * Paints a text row in two stages: the cells are flattened into color runs and one bit stream per
 * pixel line, then a line writer picks each pixel's color from them. The preparation is a template
 * over font and line writer, and paintersWith fills a painter's table with one instance for each
 * font.
 */
#include "viewer/screen/cell_rows.h"

#include <utility>

namespace ovra::viewer::screen {
namespace {

// Lays out the row's color runs and, for each of its Height pixel lines, the bit stream of the
// glyph rows of all its cells (32-bit words, word i of line k at bits[i x Height + k]), then writes
// the lines with `line`.
template <int Font, WriteLine line>
void paintRowWith(const TextRow& row) {
  constexpr int kWidth = kFontTable[Font].width;
  constexpr int kHeight = kFontTable[Font].height;
  constexpr int kWords = kMaxRowPixels / 32 + 1;
  // The buffers have a fixed size and nothing checks row.count, so the caller must keep count
  // times width within kMaxRowPixels.
  uint32_t ink[kMaxRowPixels + kRunSlack];
  uint32_t paper[kMaxRowPixels + kRunSlack];
  uint32_t bits[kWords * kHeight];
  uint64_t pending[kHeight] = {};
  int used = 0;  // bits pending in each line, below 32 between cells
  uint32_t* word = bits;
  for (int c = 0; c < row.count; ++c) {
    const CellPaint p = paintOf(row, c, kHeight);
    for (int i = 0; i < kWidth; ++i) {
      ink[c * kWidth + i] = p.colors.foreground;
      paper[c * kWidth + i] = p.colors.background;
    }
    // The new cell's bits go above those already pending, so a glyph row must have no bits set
    // beyond the font's width or they would mark the next cell's pixels. With fewer than 32 bits
    // pending, a 16-bit row fits the 64-bit word.
    for (int k = 0; k < kHeight; ++k) pending[k] |= uint64_t(p.rows[k]) << used;
    used += kWidth;
    // At a width of 12, the third cell brings used to 36: one word is stored and 4 bits stay
    // pending.
    if (used >= 32) {
      for (int k = 0; k < kHeight; ++k) {
        word[k] = uint32_t(pending[k]);
        pending[k] >>= 32;
      }
      word += kHeight;
      used -= 32;
    }
  }
  // Stores the last, partly filled word; five cells of width 8 make 40 pixels, one full word and 8
  // bits here.
  if (used > 0)
    for (int k = 0; k < kHeight; ++k) word[k] = uint32_t(pending[k]);
  const int pixels = row.count * kWidth;
  for (int k = 0; k < kHeight; ++k)
    line(row.out + k * row.stride, row.under ? row.under + k * row.stride : nullptr, ink, paper,
         bits + k, kHeight, pixels);
}

template <WriteLine line, size_t... Font>
constexpr std::array<PaintRow, kFontCount> paintersWith(std::index_sequence<Font...>) {
  // The instances follow the font index, which is what lets byFont be indexed by font.
  return {paintRowWith<int(Font), line>...};
}

template <WriteLine line>
constexpr std::array<PaintRow, kFontCount> paintersWith() {
  return paintersWith<line>(std::make_index_sequence<kFontCount>());
}

}  // namespace

void writePixels(uint32_t* out, const uint32_t* under, const uint32_t* ink, const uint32_t* paper,
                 const uint32_t* bits, size_t wordStride, int from, int pixels) {
  for (int x = from; x < pixels; ++x) {
    // Pixel 37 reads bit 5 of word 1, found at bits[wordStride] because the words of all lines are
    // interleaved.
    const bool set = (bits[size_t(x >> 5) * wordStride] >> (x & 31)) & 1u;
    const uint32_t color = set ? ink[x] : paper[x];
    out[x] = color || !under ? color : under[x];
  }
}

void writeLinePortable(uint32_t* out, const uint32_t* under, const uint32_t* ink,
                       const uint32_t* paper, const uint32_t* bits, size_t wordStride,
                       int pixels) {
  writePixels(out, under, ink, paper, bits, wordStride, 0, pixels);
}

std::vector<RowPainter> rowPainters(const CpuFeatures& cpu) {
  // Keep this order: the renderer takes front() for the portable painter and back() for the
  // widest.
  std::vector<RowPainter> painters = {{"portable", paintersWith<writeLinePortable>()}};
#if defined(__x86_64__) || defined(__i386__) || defined(_M_X64) || defined(_M_IX86)
  if (cpu.sse2) painters.push_back({"sse2", paintersWith<writeLineSse2>()});
  if (cpu.avx2) painters.push_back({"avx2", avx2RowPainters()});
  if (cpu.avx512bw && cpu.zmm) painters.push_back({"avx512bw", avx512RowPainters()});
#else
  (void)cpu;
#endif
  return painters;
}

}  // namespace ovra::viewer::screen
