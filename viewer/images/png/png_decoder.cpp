#include "viewer/images/png/png_decoder.h"

#include <algorithm>
#include <cstring>

#include "viewer/images/png/inflate.h"
#include "viewer/images/png/png_chunks.h"
#include "viewer/images/png/png_layout.h"
#include "viewer/images/png/png_passes.h"
#include "viewer/images/png/png_rows.h"

namespace ovra::images {
namespace {

// Every block the decoder holds is addressed with 32 bits, as on the 32-bit system it runs on.
constexpr uint64_t kMaxBlock = 0xFFFFFFFFu;

bool fail(PngState& state, uint32_t error) {
  state.error = error;
  return false;
}

// Back to fresh, keeping the heap and the last error.
void reset(PngState& state) {
  platform::Heap* heap = state.heap;
  const uint32_t error = state.error;
  if (state.ownsFile) heap->release(state.fileData);
  heap->release(state.pixels);
  std::memset(&state, 0, sizeof state);
  state.heap = heap;
  state.error = error;
}

const PngLayout& layoutOf(const PngState& state) { return *findLayout(state.colorType, state.bitDepth); }

// Bytes of inflated data: every row of every pass with its filter byte. False above kMaxBlock.
bool filteredSize(const PngState& state, uint64_t& size) {
  const PngLayout& layout = layoutOf(state);
  const uint32_t bitsPerPixel = uint32_t(layout.samples) * layout.bitDepth;
  const bool interlaced = state.interlace != 0;
  const PngPass* passes = interlaced ? kAdam7Passes : kPlainPasses;
  size = 0;
  for (size_t p = 0; p < (interlaced ? 7u : 1u); ++p) {
    const PassSize s = passSize(passes[p], state.width, state.height, bitsPerPixel);
    if (s.height == 0) continue;
    if (s.rowBytes + 1 > kMaxBlock / s.height) return false;
    size += (s.rowBytes + 1) * s.height;
    if (size > kMaxBlock) return false;
  }
  return true;
}

// Takes `data` (from the heap) as the state's file and parses it.
bool adoptFile(PngState& state, uint8_t* data, uint32_t size) {
  state.fileData = data;
  state.fileSize = size;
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
  const uint32_t entries = 1u << std::min<uint32_t>(state.bitDepth, 8);
  if (layout.palette == PaletteSource::Gray) {
    for (uint32_t i = 0; i < entries; ++i) {
      const uint8_t level = uint8_t(i * 255 / (entries - 1));
      info.palette[i] = {level, level, level, 0};
    }
    info.header.colorsUsed = entries;
  } else if (layout.palette == PaletteSource::Plte) {
    const uint32_t count = std::min(state.paletteCount, entries);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* rgb = state.palette + 3 * i;
      info.palette[i] = {rgb[2], rgb[1], rgb[0], 0};
    }
    info.header.colorsUsed = count;
  }
}

}  // namespace

void pngInit(PngState& state, platform::Heap& heap) {
  std::memset(&state, 0, sizeof state);
  state.heap = &heap;
}

bool pngOpen(PngState& state, platform::FileSystem& files, const std::string& path) {
  if (state.stage != kPngFresh || state.ownsFile) return fail(state, kPngInUse);
  platform::OpenMode mode;
  mode.access = platform::AccessRead;
  mode.share = platform::ShareRead;
  mode.disposition = platform::Disposition::OpenExisting;
  const auto file = files.open(path, mode);
  uint64_t size = 0;
  if (!file || !file->size(size)) return fail(state, kPngFileError);
  if (size > kMaxBlock) return fail(state, kPngOutOfMemory);
  uint8_t* data = static_cast<uint8_t*>(state.heap->allocate(size_t(size)));
  if (!data) return fail(state, kPngOutOfMemory);
  uint32_t got = 0;
  if (!file->read(data, uint32_t(size), got) || got != size) {
    state.heap->release(data);
    return fail(state, kPngFileError);
  }
  return adoptFile(state, data, uint32_t(size));
}

bool pngOpenBytes(PngState& state, const uint8_t* bytes, size_t size) {
  if (state.stage != kPngFresh || state.ownsFile) return fail(state, kPngInUse);
  if (uint64_t(size) > kMaxBlock) return fail(state, kPngOutOfMemory);
  uint8_t* data = static_cast<uint8_t*>(state.heap->allocate(size));
  if (!data) return fail(state, kPngOutOfMemory);
  if (size) std::memcpy(data, bytes, size);
  return adoptFile(state, data, uint32_t(size));
}

bool pngDecode(PngState& state) {
  if (state.stage != kPngOpened) return fail(state, kPngOutOfOrder);
  uint64_t size = 0;
  if (!filteredSize(state, size)) return fail(state, kPngOutOfMemory);
  uint8_t* pixels = static_cast<uint8_t*>(state.heap->allocate(size_t(size)));
  if (!pixels) return fail(state, kPngOutOfMemory);

  if (!inflateZlib(state.firstData + 8, state.dataSize, pixels, size_t(size))) {
    state.heap->release(pixels);
    return fail(state, kPngBadData);
  }
  state.pixels = pixels;
  state.pixelsSize = uint32_t(size);
  state.stage = kPngDecoded;
  state.error = 0;
  return true;
}

bool pngBitmapInfo(PngState& state, int format, platform::BitmapInfo& info) {
  if (state.stage != kPngDecoded) return fail(state, kPngOutOfOrder);
  const PngLayout& layout = layoutOf(state);
  if (format != kPngOwnFormat && format != layout.bitCount) return fail(state, kPngBadFormat);
  const uint64_t imageSize = platform::bitmapStride(state.width, layout.bitCount) * state.height;
  if (imageSize > kMaxBlock) return fail(state, kPngBitmapFailed);
  info = platform::BitmapInfo{};
  info.header.width = int32_t(state.width);
  info.header.height = -int32_t(state.height);
  info.header.bitCount = layout.bitCount;
  info.header.sizeImage = uint32_t(imageSize);
  fillPalette(state, layout, info);
  state.error = 0;
  return true;
}

bool pngWriteBits(PngState& state, const platform::BitmapInfo& info, uint8_t* bits) {
  if (state.stage != kPngDecoded) return fail(state, kPngOutOfOrder);
  const PngLayout& layout = layoutOf(state);
  const platform::BitmapInfoHeader& h = info.header;
  if (h.bitCount != layout.bitCount || h.width != int32_t(state.width) ||
      h.height != -int32_t(state.height))
    return fail(state, kPngBadFormat);
  const uint32_t error =
      writeRows(state, layout, bits, size_t(platform::bitmapStride(state.width, layout.bitCount)));
  if (error) return fail(state, error);
  state.error = 0;
  return true;
}

platform::BitmapHandle pngMakeBitmap(PngState& state, platform::DibFactory& dibs, void* window,
                                     int format, bool separateBits) {
  platform::BitmapInfo info;
  if (!pngBitmapInfo(state, format, info)) return nullptr;
  if (!separateBits) {
    uint8_t* bits = nullptr;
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
  uint8_t* bits = static_cast<uint8_t*>(state.heap->allocate(info.header.sizeImage));
  if (!bits) {
    fail(state, kPngOutOfMemory);
    return nullptr;
  }
  platform::BitmapHandle bitmap = nullptr;
  if (pngWriteBits(state, info, bits)) {
    bitmap = dibs.createFromBits(window, info, bits);
    if (!bitmap) fail(state, kPngBitmapFailed);
  }
  state.heap->release(bits);
  return bitmap;
}

void pngFree(PngState& state) {
  reset(state);
  state.error = 0;
}

}  // namespace ovra::images
