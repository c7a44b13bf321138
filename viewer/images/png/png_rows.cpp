#include "viewer/images/png/png_rows.h"

#include <cstring>
#include <utility>

#include "viewer/images/png/png_filters.h"
#include "viewer/images/png/png_passes.h"

namespace ovra::images {

uint32_t writeRows(const PngState& state, const PngLayout& layout, uint8_t* bits, size_t stride) {
  const uint32_t bitsPerPixel = uint32_t(layout.samples) * layout.bitDepth;
  const uint32_t bpp = bitsPerPixel < 8 ? 1 : bitsPerPixel / 8;
  const bool interlaced = state.interlace != 0;
  const PngPass* passes = interlaced ? kAdam7Passes : kPlainPasses;
  const size_t passCount = interlaced ? 7 : 1;

  // Rows of every pass are written piecemeal, and packed pixels are OR-ed in: start from zeros.
  // A plain image of whole bytes writes every pixel, so only the row padding is cleared.
  const size_t usedBytes = size_t((uint64_t(state.width) * layout.bitCount + 7) / 8);
  if (interlaced || isPacked(layout)) std::memset(bits, 0, stride * state.height);
  else if (usedBytes < stride)
    for (uint32_t y = 0; y < state.height; ++y) std::memset(bits + y * stride + usedBytes, 0, stride - usedBytes);

  // Two rows as wide as the image: the one being unfiltered and the one above it.
  const size_t rowBytes = size_t((uint64_t(state.width) * bitsPerPixel + 7) / 8);
  const size_t rowRoom = rowBytes + kFilterSlack;
  uint8_t* rows = static_cast<uint8_t*>(state.heap->allocate(2 * rowRoom));
  if (!rows) return kPngOutOfMemory;

  uint32_t error = 0;
  const uint8_t* src = state.pixels;
  for (size_t p = 0; p < passCount && !error; ++p) {
    const PngPass& pass = passes[p];
    const PassSize size = passSize(pass, state.width, state.height, bitsPerPixel);
    uint8_t* prior = rows;
    uint8_t* current = rows + rowRoom;
    std::memset(prior, 0, rowRoom);
    for (uint32_t y = 0; y < size.height; ++y) {
      if (!unfilterRow(src[0], src + 1, prior, current, size_t(size.rowBytes), bpp)) {
        error = kPngBadData;
        break;
      }
      uint8_t* row = bits + (size_t(pass.y0) + size_t(y) * pass.dy) * stride;
      layout.convert(current, size.width, row, pass.x0, pass.dx);
      src += 1 + size.rowBytes;
      std::swap(prior, current);
    }
  }
  state.heap->release(rows);
  return error;
}

}  // namespace ovra::images
