#pragma once
// The PNG file structure: signature, chunks and the walk over them.

#include <cstddef>
#include <cstdint>

#include "viewer/images/png/png_decoder.h"

namespace ovra::images {

// Checks the signature and IHDR of state.fileData and walks its chunks, filling the header fields,
// `palette`, `paletteCount` and `firstData`. Returns 0 or the error code.
uint32_t parseChunks(PngState& state);

// The image data of all IDAT chunks from `firstData` on, as one stream: either pointing into the
// file (one chunk) or copied into `copy` on the state's heap (several), which the caller releases.
// Returns 0 or the error code.
uint32_t gatherImageData(PngState& state, const uint8_t*& data, size_t& size, uint8_t*& copy);

}  // namespace ovra::images
