/*
 * Carries one PngState through three stages: fresh, opened and decoded. The open calls put the
 * file's bytes in a block from the state's heap and have the chunks parsed there, so palette and
 * image data stay as pointers into that block. Decoding fills a second block with finished bitmap
 * rows, which the bitmap calls then describe or copy. Opening, decoding and bitmap calls check the
 * stage first and leave it unchanged when they refuse.
 */
#include "viewer/images/png/png_decoder.h"

#include <algorithm>
#include <cstring>

#include "viewer/images/png/png_chunks.h"
#include "viewer/images/png/png_kernels.h"
#include "viewer/images/png/png_layout.h"
#include "viewer/images/png/png_rows.h"

namespace ovra::images {
namespace {

bool fail(PngState& state, uint32_t error) {
  state.error = error;
  return false;
}

// Back to fresh, keeping the heap and the last error.
void reset(PngState& state) {
  // The memset wipes the whole struct, so the heap and error are saved around it. It also clears
  // the pointers into the released file and sets the stage to kPngFresh, which is 0.
  platform::Heap* heap = state.heap;
  const uint32_t error = state.error;
  if (state.ownsFile) heap->release(state.fileData);
  heap->release(state.pixels);
  std::memset(&state, 0, sizeof state);
  state.heap = heap;
  state.error = error;
}

// Dereferences the lookup unchecked: call it only once parseChunks has succeeded, since that
// rejects files for which these same three values find no layout.
const PngLayout& layoutOf(const PngState& state) {
  return *findLayout(state.colorType, state.bitDepth, state.transparency != nullptr);
}

// Takes `data` (from the heap) as the state's file and parses it.
bool adoptFile(PngState& state, uint8_t* data, uint32_t size) {
  state.fileData = data;
  state.fileSize = size;
  // Set before parsing, so that the reset after a parse error releases the block.
  state.ownsFile = 1;
  const uint32_t error = parseChunks(state);
  if (error) {
    state.error = error;
    reset(state);
    return false;
  }
  state.stage = kPngOpened;
  state.error = 0;
  return true;
}

void fillPalette(const PngState& state, const PngLayout& layout, platform::BitmapInfo& info) {
  // Capped at 8 bits, so a 16-bit depth gives 256 entries and not 65536.
  const uint32_t entries = 1u << std::min<uint32_t>(state.bitDepth, 8);
  if (layout.palette == PaletteSource::Gray) {
    for (uint32_t i = 0; i < entries; ++i) {
      // Spreads the levels evenly from 0 to 255: at 2 bits, the indices 0 to 3 give 0, 85, 170 and
      // 255.
      const uint8_t level = uint8_t(i * 255 / (entries - 1));
      info.palette[i] = {level, level, level, 0};
    }
    info.header.colorsUsed = entries;
  } else if (layout.palette == PaletteSource::Plte) {
    // PLTE may hold more colors than the depth can index: of 10 colors in a 2-bit image, 4 are
    // taken.
    const uint32_t count = std::min(state.paletteCount, entries);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* rgb = state.palette + 3 * i;
      info.palette[i] = {rgb[2], rgb[1], rgb[0], 0};
    }
    info.header.colorsUsed = count;
  }
}

// Reads the opened file whole into the state's file memory and parses it.
bool adoptOpenedFile(PngState& state, platform::File* file) {
  uint64_t size = 0;
  if (!file || !file->size(size)) return fail(state, kPngFileError);
  // Tested on the 64-bit size, before the casts below narrow it.
  if (size > kPngMaxBlock) return fail(state, kPngOutOfMemory);
  uint8_t* data = static_cast<uint8_t*>(state.heap->allocate(size_t(size)));
  if (!data) return fail(state, kPngOutOfMemory);
  uint32_t got = 0;
  // A short read counts as a failure. The block is not yet the state's, so it is released here and
  // not by reset.
  if (!file->read(data, uint32_t(size), got) || got != size) {
    state.heap->release(data);
    return fail(state, kPngFileError);
  }
  return adoptFile(state, data, uint32_t(size));
}

constexpr platform::OpenMode kPngOpenMode =
    platform::openMode(platform::AccessRead, platform::ShareRead, platform::Disposition::OpenExisting);

}  // namespace

void pngInit(PngState& state, platform::Heap& heap) {
  std::memset(&state, 0, sizeof state);
  state.heap = &heap;
}

bool pngOpen(PngState& state, platform::FileSystem& files, const std::string& path) {
  if (state.stage != kPngFresh || state.ownsFile) return fail(state, kPngInUse);
  // The object returned by open lives until the end of this statement, so the raw pointer stays
  // valid during the read.
  return adoptOpenedFile(state, files.open(path, kPngOpenMode).get());
}

bool pngOpen(PngState& state, platform::FileSystem& files, const std::u16string& path) {
  if (state.stage != kPngFresh || state.ownsFile) return fail(state, kPngInUse);
  return adoptOpenedFile(state, files.openWide(path, kPngOpenMode).get());
}

bool pngOpenBytes(PngState& state, const uint8_t* bytes, size_t size) {
  if (state.stage != kPngFresh || state.ownsFile) return fail(state, kPngInUse);
  if (uint64_t(size) > kPngMaxBlock) return fail(state, kPngOutOfMemory);
  uint8_t* data = static_cast<uint8_t*>(state.heap->allocate(size));
  if (!data) return fail(state, kPngOutOfMemory);
  // An empty input may come with a null pointer, which memcpy must not receive even for zero
  // bytes.
  if (size) std::memcpy(data, bytes, size);
  return adoptFile(state, data, uint32_t(size));
}

bool pngDecode(PngState& state) { return pngDecodeWith(state, pngKernels()); }

bool pngDecodeWith(PngState& state, const PngKernels& kernels) {
  if (state.stage != kPngOpened) return fail(state, kPngOutOfOrder);
  const PngLayout& layout = layoutOf(state);
  // One block for the image, in the layout of its bitmap; the inflated data pass through a window.
  const uint64_t stride = platform::bitmapStride(state.width, layout.bitCount);
  // Computed in 64 bits and compared with the limit before it is narrowed for the allocation and
  // pixelsSize.
  const uint64_t size = stride * state.height;
  if (size > kPngMaxBlock || filteredSize(state, layout) >= kPngMaxBlock) return fail(state, kPngOutOfMemory);
  uint8_t* pixels = static_cast<uint8_t*>(state.heap->allocate(size_t(size)));
  if (!pixels) return fail(state, kPngOutOfMemory);

  // Kept apart from the returned error: with only rowError set the decode still succeeds, and
  // pngWriteBits and pngMakeBitmap report it later.
  uint32_t rowError = 0;
  if (const uint32_t error = decodeRows(state, layout, kernels, pixels, size_t(stride), rowError)) {
    state.heap->release(pixels);
    return fail(state, error);
  }
  state.pixels = pixels;
  state.pixelsSize = uint32_t(size);
  state.rowError = rowError;
  state.stage = kPngDecoded;
  state.error = 0;
  return true;
}

bool pngBitmapInfo(PngState& state, int format, platform::BitmapInfo& info) {
  if (state.stage != kPngDecoded) return fail(state, kPngOutOfOrder);
  const PngLayout& layout = layoutOf(state);
  if (format != kPngOwnFormat && format != layout.bitCount) return fail(state, kPngBadFormat);
  info = platform::BitmapInfo{};
  info.header.width = int32_t(state.width);
  // A negative height marks the rows as top-down. parseChunks limits the height to 2^31 - 1, so
  // the negation fits.
  info.header.height = -int32_t(state.height);
  info.header.bitCount = layout.bitCount;
  info.header.sizeImage = state.pixelsSize;
  fillPalette(state, layout, info);
  state.error = 0;
  return true;
}

bool pngWriteBits(PngState& state, const platform::BitmapInfo& info, uint8_t* bits) {
  if (state.stage != kPngDecoded) return fail(state, kPngOutOfOrder);
  const PngLayout& layout = layoutOf(state);
  const platform::BitmapInfoHeader& h = info.header;
  // Accepts the header pngBitmapInfo fills in. The copy below writes pixelsSize bytes whatever
  // sizeImage says, so `bits` must have room for them.
  if (h.bitCount != layout.bitCount || h.width != int32_t(state.width) ||
      h.height != -int32_t(state.height))
    return fail(state, kPngBadFormat);
  if (state.rowError) return fail(state, state.rowError);
  std::memcpy(bits, state.pixels, state.pixelsSize);
  state.error = 0;
  return true;
}

platform::BitmapHandle pngMakeBitmap(PngState& state, platform::DibFactory& dibs, void* window,
                                     int format, bool separateBits) {
  platform::BitmapInfo info;
  if (!pngBitmapInfo(state, format, info)) return nullptr;
  // Checked before either path, because createFromBits takes the pixels without passing through
  // pngWriteBits.
  if (state.rowError) {
    fail(state, state.rowError);
    return nullptr;
  }
  if (!separateBits) {
    uint8_t* bits = nullptr;
    // Both the handle and the bits pointer are needed: a section without bits is destroyed and
    // reported as a failure.
    platform::BitmapHandle bitmap = dibs.createSection(window, info, bits);
    if (!bitmap || !bits) {
      dibs.destroy(bitmap);
      fail(state, kPngBitmapFailed);
      return nullptr;
    }
    if (pngWriteBits(state, info, bits)) return bitmap;
    dibs.destroy(bitmap);
    return nullptr;
  }
  // The decoded rows are already the bitmap's bits.
  platform::BitmapHandle bitmap = dibs.createFromBits(window, info, state.pixels);
  if (!bitmap) fail(state, kPngBitmapFailed);
  return bitmap;
}

void pngFree(PngState& state) {
  reset(state);
  // reset keeps the last error, so it is cleared here; the state can then be opened again without
  // pngInit.
  state.error = 0;
}

}  // namespace ovra::images
