#include "viewer/images/tga_decoder.h"

#include <array>
#include <cstring>

#include "common/byte_reader.h"
#include "viewer/images/picture_block.h"

namespace ovra::images {
namespace {

constexpr size_t kHeaderBytes = 18;
constexpr size_t kSmallestFile = 20;
constexpr uint8_t kDescriptorBits = 0x01 | 0x08 | 0x20;  // alpha bits 0, 1, 8 or 9; top-left origin
constexpr uint8_t kTopLeftOrigin = 0x20;
constexpr uint8_t kRunLength = 8;  // type bit of the run-length types 9 and 10
constexpr uint32_t kOpaque = 0xFF000000;

enum : uint8_t { kMapped = 1, kTrueColor = 2, kGray = 3 };


bool depthAllowed(uint8_t baseType, uint8_t depth) {
  if (baseType == kTrueColor) return depth == 15 || depth == 16 || depth == 24 || depth == 32;
  return depth == 8;
}

// How one stored pixel becomes blue, green, red, alpha.
struct PixelReader {
  uint8_t bytes;               // per stored pixel
  uint8_t depth;
  bool bit15IsAlpha;           // 15-bit pixels, and 15- and 16-bit run-length pixels
  const uint32_t* map;         // color-mapped images: the copied map, else null
  uint32_t mapLength;

  bool read(const uint8_t* p, uint32_t& pixel) const {
    switch (depth) {
      case 8:
        if (!map) {
          pixel = kOpaque | p[0] * 0x010101u;
          return true;
        }
        if (p[0] >= mapLength) return false;
        pixel = map[p[0]];
        return true;
      case 15:
      case 16: {
        const uint32_t v = loadLe16(p);
        const uint32_t alpha = !bit15IsAlpha || (v & 0x8000) ? kOpaque : 0;
        pixel = alpha | (v >> 10 & 31) << 19 | (v >> 5 & 31) << 11 | (v & 31) << 3;
        return true;
      }
      case 24:
        pixel = kOpaque | uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
        return true;
      default:
        pixel = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | p[1] << 8 | p[0];
        return true;
    }
  }
};

// Where the decode writes, and whether it may catch up with the unread input behind it.
struct Output {
  uint32_t* pixels;
  uint32_t done;
  uint32_t total;
  bool guarded;

  bool fits(uint32_t count, const uint8_t* nextUnread) const {
    if (count > total - done) return false;
    return !guarded || reinterpret_cast<uintptr_t>(pixels + done + count) <=
                           reinterpret_cast<uintptr_t>(nextUnread);
  }
};

// `count` stored pixels one after another.
bool copyPixels(const uint8_t*& in, const uint8_t* end, const PixelReader& reader, Output& out,
                uint32_t count) {
  if (uint64_t(end - in) < uint64_t(count) * reader.bytes) return false;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t pixel;
    if (!reader.read(in, pixel)) return false;
    in += reader.bytes;
    if (!out.fits(1, in)) return false;
    out.pixels[out.done++] = pixel;
  }
  return true;
}

// Packets may cross rows: the image is one stream of pixels.
bool decodeRunLength(const uint8_t* in, const uint8_t* end, const PixelReader& reader, Output& out) {
  while (out.done < out.total) {
    if (in == end) return false;
    const uint8_t h = *in++;
    const uint32_t count = (h & 0x7Fu) + 1;
    if (count > out.total - out.done) return false;
    if (!(h & 0x80)) {
      if (!copyPixels(in, end, reader, out, count)) return false;
      continue;
    }
    uint32_t pixel;
    if (end - in < reader.bytes || !reader.read(in, pixel)) return false;
    in += reader.bytes;
    if (!out.fits(count, in)) return false;
    for (uint32_t i = 0; i < count; ++i) out.pixels[out.done++] = pixel;
  }
  return true;
}

}  // namespace

bool readTgaHeader(const uint8_t* file, size_t size, TgaHeader& h) {
  if (size < kSmallestFile) return false;
  h = TgaHeader{};
  h.colorMapType = file[1];
  h.imageType = file[2];
  h.mapFirst = loadLe16(file + 3);
  h.mapLength = loadLe16(file + 5);
  const uint8_t mapEntryBits = file[7];
  h.width = loadLe16(file + 12);
  h.height = loadLe16(file + 14);
  h.pixelDepth = file[16];
  h.descriptor = file[17];
  const uint8_t baseType = h.imageType & ~kRunLength;
  if (file[0] != 0 || h.colorMapType > 1 || (h.descriptor & ~kDescriptorBits)) return false;
  if (h.imageType != 1 && h.imageType != 2 && h.imageType != 3 && h.imageType != 9 && h.imageType != 10)
    return false;
  if (!depthAllowed(baseType, h.pixelDepth)) return false;
  // A color-mapped image needs its map, of blue, green, red entries.
  if (baseType == kMapped && (h.colorMapType != 1 || mapEntryBits != 24)) return false;
  if (h.width == 0 || h.height == 0 || uint64_t(h.width) * h.height > kOwnDecoderPixels) return false;
  // The pixels follow the map, also in images that carry a map they do not use.
  h.mapOffset = kHeaderBytes + (h.colorMapType ? h.mapFirst : 0);
  const size_t mapBytes = h.colorMapType ? size_t(h.mapLength) * ((mapEntryBits + 7u) / 8) : 0;
  h.dataOffset = h.mapOffset + mapBytes;
  return h.dataOffset <= size;
}

bool decodeTga(const uint8_t* file, size_t size, const TgaHeader& h, uint32_t* pixels,
               bool fileAfterPixels) {
  const uint8_t baseType = h.imageType & ~kRunLength;
  const bool runLength = h.imageType & kRunLength;
  // The map is copied out first: the decode may write over it when the file shares the block.
  std::array<uint32_t, 256> map{};
  PixelReader reader{uint8_t((h.pixelDepth + 7) / 8), h.pixelDepth,
                     h.pixelDepth == 15 || (runLength && h.pixelDepth == 16), nullptr, 0};
  if (baseType == kMapped) {
    reader.map = map.data();
    reader.mapLength = h.mapLength < 256 ? h.mapLength : 256;
    for (uint32_t i = 0; i < reader.mapLength; ++i) {
      const uint8_t* entry = file + h.mapOffset + 3 * i;
      map[i] = kOpaque | uint32_t(entry[2]) << 16 | entry[1] << 8 | entry[0];
    }
  }
  Output out{pixels, 0, uint32_t(h.width) * h.height, fileAfterPixels};
  const uint8_t* in = file + h.dataOffset;
  const uint8_t* end = file + size;
  const bool decoded = runLength ? decodeRunLength(in, end, reader, out)
                                 : copyPixels(in, end, reader, out, out.total);
  if (!decoded) return false;
  if (h.descriptor & kTopLeftOrigin) flipRows(pixels, h.width, h.height);
  return true;
}

}  // namespace ovra::images
