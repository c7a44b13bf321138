#pragma once
// From inflated image data to bitmap rows: each row unfiltered, its pixels placed at their
// columns and rows (all of them for a plain image, the pass's for Adam7) in the bitmap layout.

#include <cstddef>
#include <cstdint>

#include "viewer/images/png/png_decoder.h"
#include "viewer/images/png/png_layout.h"

namespace ovra::images {

// `bits` holds height rows of `stride` bytes, top-down. Returns 0 or the error code.
uint32_t writeRows(const PngState& state, const PngLayout& layout, uint8_t* bits, size_t stride);

}  // namespace ovra::images
