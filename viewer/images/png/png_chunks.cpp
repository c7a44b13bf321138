#include "viewer/images/png/png_chunks.h"

#include <cstring>

#include "common/byte_reader.h"
#include "viewer/images/png/png_layout.h"
#include "viewer/images/png/png_transparency.h"

namespace ovra::images {
namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kMinimumFileSize = 16;

constexpr uint32_t typeCode(const char (&name)[5]) {
  return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
         uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}
constexpr uint32_t kIHDR = typeCode("IHDR");
constexpr uint32_t kPLTE = typeCode("PLTE");
constexpr uint32_t kIDAT = typeCode("IDAT");
constexpr uint32_t kIEND = typeCode("IEND");
constexpr uint32_t kTRNS = typeCode("tRNS");
constexpr uint32_t kAncillaryBit = 0x20000000u;  // bit 5 of the first letter: lowercase
constexpr uint32_t kIhdrLength = 13;

struct Chunk {
  uint32_t length;
  uint32_t type;  // with the ancillary bit cleared
  bool ancillary;
  const uint8_t* data;
};

// The chunk at state.chunkCursor, when its header lies inside the file and its data and CRC fit
// before the end; the CRC itself is not checked.
bool readChunk(const PngState& state, Chunk& chunk) {
  const uint8_t* end = state.fileData + state.fileSize;
  const uint8_t* at = state.chunkCursor;
  if (!at) return false;
  ByteReader in(at, size_t(end - at), ByteOrder::Big);
  chunk.length = in.u32();
  const uint32_t type = in.u32();
  if (!in.ok() || uint64_t(chunk.length) + 4 > uint64_t(end - at - 8)) return false;
  chunk.type = type & ~kAncillaryBit;
  chunk.ancillary = (type & kAncillaryBit) != 0;
  chunk.data = at + 8;
  return true;
}

void advance(PngState& state, const Chunk& chunk) { state.chunkCursor = chunk.data + chunk.length + 4; }

}  // namespace

uint32_t parseChunks(PngState& state) {
  if (state.fileSize < kMinimumFileSize || std::memcmp(state.fileData, kSignature, 8) != 0)
    return kPngBadData;
  state.chunkCursor = state.fileData + 8;
  Chunk chunk;
  if (!readChunk(state, chunk) || chunk.type != kIHDR || chunk.length != kIhdrLength) return kPngBadData;
  const uint8_t* ihdr = chunk.data;
  state.header = ihdr;
  ByteReader in(ihdr, chunk.length, ByteOrder::Big);
  state.width = in.u32();
  state.height = in.u32();
  state.bitDepth = in.u8();
  state.colorType = in.u8();
  const uint8_t compression = in.u8();
  const uint8_t filter = in.u8();
  state.interlace = in.u8();
  // PNG caps both sides at 2^31 - 1, which also keeps the bitmap's signed height meaningful.
  if (state.width == 0 || state.height == 0 || state.width > 0x7FFFFFFFu || state.height > 0x7FFFFFFFu)
    return kPngBadData;

  for (; readChunk(state, chunk); advance(state, chunk)) {
    if (chunk.type == kIEND) break;
    if (chunk.type == kPLTE) {
      if (!state.palette) {
        state.palette = chunk.data;
        state.paletteCount = chunk.length / 3;
      }
    } else if (chunk.type == kIDAT) {
      // The data of all IDAT chunks is moved together behind the first one's header, so the
      // inflate reads one stream. Only bytes already walked are overwritten.
      if (!state.firstData) state.firstData = state.chunkCursor;
      const size_t joinedEnd = size_t(state.firstData - state.fileData) + 8 + state.dataSize;
      std::memmove(state.fileData + joinedEnd, chunk.data, chunk.length);
      state.dataSize += chunk.length;
    } else if (chunk.ancillary && (chunk.type | kAncillaryBit) == kTRNS) {
      if (acceptTransparency(state, chunk.length)) {
        state.transparency = chunk.data;
        state.transparencyLength = chunk.length;
      }
    } else if (chunk.type != kIHDR && !chunk.ancillary) {
      return kPngUnsupported;
    }
  }

  const PngLayout* layout = findLayout(state.colorType, state.bitDepth, state.transparency != nullptr);
  if (!layout || compression != 0 || filter != 0 || state.interlace > 1) return kPngUnsupported;
  // Without these there is nothing to decode, or no colors for the indices.
  if (layout->palette == PaletteSource::Plte && state.paletteCount == 0) return kPngBadData;
  if (!state.firstData) return kPngUnsupported;
  return 0;
}

}  // namespace ovra::images
