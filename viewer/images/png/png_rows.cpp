#include "viewer/images/png/png_rows.h"

#include <cstring>
#include <utility>

#include "viewer/images/png/inflate.h"
#include "viewer/images/png/png_filters.h"
#include "viewer/images/png/png_passes.h"

namespace ovra::images {
namespace {

// Inflated bytes a window holds beyond the history and the rows it must fit: enough for many
// rows of a usual image per pass, while the window stays well inside the cache.
constexpr size_t kWindowStrip = 128 * 1024;

// Walks the rows of every pass in the order of the image data, unfiltering and converting each.
class RowWriter {
 public:
  RowWriter(const PngState& state, const PngLayout& layout, const PngColors& colors, uint8_t* bits,
            size_t stride, uint8_t* rows, size_t rowRoom)
      : layout_(layout), colors_(colors), width_(state.width), height_(state.height), bits_(bits), stride_(stride),
        passes_(state.interlace ? kAdam7Passes : kPlainPasses), passCount_(state.interlace ? 7 : 1),
        bitsPerPixel_(uint32_t(layout.samples) * layout.bitDepth),
        bpp_(bitsPerPixel_ < 8 ? 1 : bitsPerPixel_ / 8), prior_(rows), current_(rows + rowRoom),
        rowRoom_(rowRoom) {
    startPass(0);
  }

  // Bytes of the next row with its filter byte (0 after the last row).
  size_t nextRowSize() const { return pass_ < passCount_ ? size_t(size_.rowBytes) + 1 : 0; }

  // Takes the next row (nextRowSize() bytes at `row`).
  void put(const uint8_t* row) {
    if (!error_) {
      if (unfilterRow(row[0], row + 1, prior_, current_, size_t(size_.rowBytes), bpp_)) {
        const PngPass& p = passes_[pass_];
        layout_.convert(current_, size_.width, bits_ + (size_t(p.y0) + size_t(y_) * p.dy) * stride_, p.x0, p.dx,
                        colors_);
        std::swap(prior_, current_);
      } else {
        error_ = kPngBadData;
      }
    }
    if (++y_ == size_.height) startPass(pass_ + 1);
  }

  uint32_t error() const { return error_; }

 private:
  // The next pass that holds pixels, from `p` on.
  void startPass(size_t p) {
    for (pass_ = p; pass_ < passCount_; ++pass_) {
      size_ = passSize(passes_[pass_], width_, height_, bitsPerPixel_);
      if (size_.height) break;
    }
    y_ = 0;
    std::memset(prior_, 0, rowRoom_);  // the row above a pass's first row is all zeros
  }

  const PngLayout& layout_;
  const PngColors& colors_;
  const uint32_t width_, height_;
  uint8_t* const bits_;
  const size_t stride_;
  const PngPass* const passes_;
  const size_t passCount_;
  const uint32_t bitsPerPixel_, bpp_;
  uint8_t* prior_;
  uint8_t* current_;
  const size_t rowRoom_;
  size_t pass_ = 0;
  PassSize size_{};
  uint32_t y_ = 0;
  uint32_t error_ = 0;
};

// Blanks what the rows will not write: everything when pixels are OR-ed in or placed piecemeal
// (packed layouts, Adam7), else only the padding after each row.
void clearBits(const PngState& state, const PngLayout& layout, uint8_t* bits, size_t stride) {
  const size_t usedBytes = size_t((uint64_t(state.width) * layout.bitCount + 7) / 8);
  if (state.interlace || isPacked(layout)) {
    std::memset(bits, 0, stride * state.height);
  } else if (usedBytes < stride) {
    for (uint32_t y = 0; y < state.height; ++y) std::memset(bits + y * stride + usedBytes, 0, stride - usedBytes);
  }
}

}  // namespace

uint64_t filteredSize(const PngState& state, const PngLayout& layout) {
  const uint32_t bitsPerPixel = uint32_t(layout.samples) * layout.bitDepth;
  const PngPass* passes = state.interlace ? kAdam7Passes : kPlainPasses;
  uint64_t size = 0;
  for (size_t p = 0; p < (state.interlace ? 7u : 1u); ++p) {
    const PassSize s = passSize(passes[p], state.width, state.height, bitsPerPixel);
    if (s.height && s.rowBytes + 1 > kPngMaxBlock / s.height) return kPngMaxBlock;
    size += (s.rowBytes + 1) * s.height;
  }
  return size < kPngMaxBlock ? size : kPngMaxBlock;
}

uint32_t decodeRows(const PngState& state, const PngLayout& layout, uint8_t* bits, size_t stride,
                    uint32_t& rowError) {
  clearBits(state, layout, bits, stride);

  // The window: the last kHistory inflated bytes (what matches copy from), the row being
  // completed, and the strip after it; beside it two unfiltered rows, the current one and the
  // one above it. The widest row is the first pass's row of a plain image, the last pass's of an
  // interlaced one: both are full image rows.
  const uint32_t bitsPerPixel = uint32_t(layout.samples) * layout.bitDepth;
  const size_t rowBytes = size_t((uint64_t(state.width) * bitsPerPixel + 7) / 8);
  const size_t rowRoom = rowBytes + kFilterSlack;
  const uint64_t windowBytes =
      ZlibInflater::kHistory + 2 * (uint64_t(rowBytes) + 1) + ZlibInflater::kMinRoom + kWindowStrip;
  if (windowBytes + 2 * uint64_t(rowRoom) > kPngMaxBlock) return kPngOutOfMemory;
  const size_t windowSize = size_t(windowBytes);
  uint8_t* window = static_cast<uint8_t*>(state.heap->allocate(windowSize + 2 * rowRoom));
  if (!window) return kPngOutOfMemory;

  PngColors colors;
  if (layout.keyed) makeColors(state, colors);
  RowWriter writer(state, layout, colors, bits, stride, window + windowSize, rowRoom);
  ZlibInflater inflater(state.firstData + 8, state.dataSize, size_t(filteredSize(state, layout)));
  uint8_t* out = window;       // end of the inflated bytes in the window
  uint8_t* next = window;      // start of the first row not yet written
  uint32_t error = 0;
  for (;;) {
    const ZlibInflater::Status status = inflater.run(window, out, window + windowSize);
    if (status == ZlibInflater::Status::Failed) {
      error = kPngBadData;
      break;
    }
    for (size_t size = writer.nextRowSize(); size && size_t(out - next) >= size; size = writer.nextRowSize()) {
      writer.put(next);
      next += size;
    }
    if (status == ZlibInflater::Status::Done) break;
    // Slide: keep the unwritten part of a row and the history the next matches may need.
    uint8_t* keep = out - window > ptrdiff_t(ZlibInflater::kHistory) ? out - ZlibInflater::kHistory : window;
    if (next < keep) keep = next;
    std::memmove(window, keep, size_t(out - keep));
    next -= keep - window;
    out -= keep - window;
  }
  state.heap->release(window);
  rowError = writer.error();
  return error;
}

}  // namespace ovra::images
