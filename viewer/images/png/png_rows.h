#pragma once
// From the image data to bitmap rows in one pass: the zlib stream is inflated through a small
// window, and each row, as soon as it is complete, is unfiltered and its pixels placed at their
// columns and rows (all of them for a plain image, the pass's for Adam7) in the bitmap layout.

#include <cstddef>
#include <cstdint>

#include "viewer/images/png/png_decoder.h"
#include "viewer/images/png/png_kernels.h"
#include "viewer/images/png/png_layout.h"

namespace ovra::images {

// Every block the decoder holds is addressed with 32 bits, as on the 32-bit system it runs on.
constexpr uint64_t kPngMaxBlock = 0xFFFFFFFFu;

// Bytes of inflated image data: every row of every pass with its filter byte; kPngMaxBlock for
// that many or more.
uint64_t filteredSize(const PngState& state, const PngLayout& layout);

// Decodes state's image data into `bits` with `kernels`' inner loops (height rows of `stride` bytes, top-down). Returns 0 or
// the error code of a failed decode (out of memory, image data that cannot be inflated). A row
// with an unknown filter type does not stop the inflate: it is reported in `rowError` (0 when all
// rows are good), and the rows from it on are not written.
uint32_t decodeRows(const PngState& state, const PngLayout& layout, const PngKernels& kernels, uint8_t* bits,
                    size_t stride, uint32_t& rowError);

}  // namespace ovra::images
