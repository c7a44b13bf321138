#include "viewer/images/png/png_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "viewer/images/png/inflate.h"
#include "viewer/images/png/png_kernels.h"
#include "viewer/images/png/png_passes.h"

namespace ovra::images {
namespace {

// Inflated bytes a window holds beyond the history and the rows it must fit: enough for many
// rows of a usual image per pass, while the window stays well inside the cache.
constexpr size_t kWindowStrip = 128 * 1024;

// Buffers of unfiltered rows: the row above, and the group of rows unfiltered together (a single
// row where the kernels have no groups).
size_t rowBuffers(const PngKernels& kernels) { return (kernels.paethRows ? kernels.paethGroup : 1) + 1; }

// Walks the rows of every pass in the order of the image data, unfiltering and converting each.
class RowWriter {
 public:
  RowWriter(const PngState& state, const PngLayout& layout, const PngColors& colors, const PngKernels& kernels,
            uint8_t* bits, size_t stride, uint8_t* rows, size_t rowRoom)
      : layout_(layout), colors_(colors), kernels_(kernels), width_(state.width), height_(state.height),
        bits_(bits), stride_(stride), passes_(state.interlace ? kAdam7Passes : kPlainPasses),
        passCount_(state.interlace ? 7 : 1), bitsPerPixel_(uint32_t(layout.samples) * layout.bitDepth),
        bpp_(bitsPerPixel_ < 8 ? 1 : bitsPerPixel_ / 8), rowRoom_(rowRoom) {
    for (size_t i = 0; i < rowBuffers(kernels); ++i) buffers_[i] = rows + i * rowRoom;
    startPass(0);
  }

  // Bytes of the next row with its filter byte (0 after the last row).
  size_t nextRowSize() const { return pass_ < passCount_ ? size_t(size_.rowBytes) + 1 : 0; }

  // Takes the next rows from the `available` bytes at `rows` (at least nextRowSize()): one, or
  // a group of Paeth rows at once. Answers the bytes taken, or 0 while the rows at hand may be the
  // start of such a group and more are to come (`final` false).
  size_t put(const uint8_t* rows, size_t available, bool final) {
    const size_t size = nextRowSize(), rowCount = kernels_.paethGroup, group = rowCount * size;
    const bool grouped = !error_ && grouping_ && rows[0] == 4 && y_ + rowCount <= size_.height;
    if (grouped && available < group && !final) return 0;
    if (grouped && available >= group && putPaethGroup(rows, size, rowCount)) return group;
    putRow(rows);
    return size;
  }

  uint32_t error() const { return error_; }

 private:
  void putRow(const uint8_t* row) {
    if (!error_) {
      if (kernels_.unfilter(row[0], row + 1, buffers_[0], buffers_[1], size_t(size_.rowBytes), bpp_)) {
        place(buffers_[1]);
        std::swap(buffers_[0], buffers_[1]);
      } else {
        error_ = kPngBadData;
      }
    }
    nextRow();
  }

  bool putPaethGroup(const uint8_t* rows, size_t size, size_t rowCount) {
    const uint8_t* in[kMaxPaethRows];
    uint8_t* out[kMaxPaethRows];
    for (size_t i = 0; i < rowCount; ++i) {
      if (rows[i * size] != 4) return false;
      in[i] = rows + i * size + 1;
      out[i] = buffers_[i + 1];
    }
    if (!kernels_.paethRows(in, buffers_[0], out, size_t(size_.rowBytes), bpp_)) {
      grouping_ = false;  // not for this pixel size: no more waiting for groups
      return false;
    }
    // The last row becomes the row above before a new pass may clear that.
    std::rotate(buffers_, buffers_ + rowCount, buffers_ + rowCount + 1);
    for (size_t i = 0; i < rowCount; ++i) {
      place(out[i]);
      nextRow();
    }
    return true;
  }

  // The unfiltered row y_ of the pass into the bitmap.
  void place(const uint8_t* row) const {
    const PngPass& p = passes_[pass_];
    uint8_t* dst = bits_ + (size_t(p.y0) + size_t(y_) * p.dy) * stride_;
    if (p.dx == 1 && layout_.swappedPixel == 3) return kernels_.bgrFromRgb(row, size_.width, dst);
    if (p.dx == 1 && layout_.swappedPixel == 4) return kernels_.bgraFromRgba(row, size_.width, dst);
    layout_.convert(row, size_.width, dst, p.x0, p.dx, colors_);
  }

  void nextRow() {
    if (++y_ == size_.height) startPass(pass_ + 1);
  }

  // The next pass that holds pixels, from `p` on.
  void startPass(size_t p) {
    for (pass_ = p; pass_ < passCount_; ++pass_) {
      size_ = passSize(passes_[pass_], width_, height_, bitsPerPixel_);
      if (size_.height) break;
    }
    y_ = 0;
    std::memset(buffers_[0], 0, rowRoom_);  // the row above a pass's first row is all zeros
  }

  const PngLayout& layout_;
  const PngColors& colors_;
  const PngKernels& kernels_;
  const uint32_t width_, height_;
  uint8_t* const bits_;
  const size_t stride_;
  const PngPass* const passes_;
  const size_t passCount_;
  const uint32_t bitsPerPixel_, bpp_;
  const size_t rowRoom_;
  uint8_t* buffers_[kMaxPaethRows + 1];  // the row above first
  bool grouping_ = kernels_.paethRows != nullptr;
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

uint32_t decodeRows(const PngState& state, const PngLayout& layout, const PngKernels& kernels, uint8_t* bits,
                    size_t stride, uint32_t& rowError) {
  clearBits(state, layout, bits, stride);

  // The window: the last kHistory inflated bytes (what matches copy from), the row being
  // completed or a group of rows to unfilter at once, and the strip after it; beside it the
  // buffers of unfiltered rows. The widest row is the first pass's row of a plain image, the last
  // pass's of an interlaced one: both are full image rows.
  const uint32_t bitsPerPixel = uint32_t(layout.samples) * layout.bitDepth;
  const size_t rowBytes = size_t((uint64_t(state.width) * bitsPerPixel + 7) / 8);
  const size_t rowRoom = rowBytes + kFilterSlack;
  const size_t buffers = rowBuffers(kernels);
  const uint64_t windowBytes =
      ZlibInflater::kHistory + buffers * (uint64_t(rowBytes) + 1) + ZlibInflater::kMinRoom + kWindowStrip;
  if (windowBytes + buffers * uint64_t(rowRoom) > kPngMaxBlock) return kPngOutOfMemory;
  const size_t windowSize = size_t(windowBytes);
  // The rows read in the window have their slack in it or in the row buffers that follow.
  uint8_t* window = static_cast<uint8_t*>(state.heap->allocate(windowSize + buffers * rowRoom));
  if (!window) return kPngOutOfMemory;

  PngColors colors;
  if (layout.keyed) makeColors(state, colors);
  RowWriter writer(state, layout, colors, kernels, bits, stride, window + windowSize, rowRoom);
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
    const bool final = status == ZlibInflater::Status::Done;
    for (size_t size = writer.nextRowSize(); size && size_t(out - next) >= size; size = writer.nextRowSize()) {
      const size_t taken = writer.put(next, size_t(out - next), final);
      if (!taken) break;
      next += taken;
    }
    if (final) break;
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
