#pragma once
// The PNG file structure: signature, chunks and the walk over them.

#include <cstdint>

#include "viewer/images/png/png_decoder.h"

namespace ovra::images {

// Checks the signature and IHDR of state.fileData and walks its chunks, filling the header fields,
// `palette`, `paletteCount`, `transparency`, `firstData` and `dataSize`; the data of every IDAT
// chunk is joined behind the first IDAT header. Returns 0 or the error code.
uint32_t parseChunks(PngState& state);

}  // namespace ovra::images
