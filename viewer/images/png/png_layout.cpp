#include "viewer/images/png/png_layout.h"

#include <cstring>

namespace ovra::images {
namespace {

// Sub-byte pixels, most significant bits first in PNG rows and bitmap rows alike. A row of the
// same depth is copied whole, with the unused low bits of its last byte cleared.
template <int kInBits, int kOutBits>
void convertPacked(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx, const PngColors&) {
  if (kInBits == kOutBits && x0 == 0 && dx == 1) {
    const uint64_t rowBits = uint64_t(count) * kInBits;
    const size_t bytes = size_t((rowBits + 7) / 8);
    std::memcpy(dst, row, bytes);
    if (rowBits % 8) dst[bytes - 1] &= uint8_t(0xFF00u >> (rowBits % 8));
    return;
  }
  constexpr uint32_t kMask = (1u << kInBits) - 1;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t in = uint64_t(i) * kInBits;
    const uint32_t value = (row[in / 8] >> (8 - kInBits - in % 8)) & kMask;
    const uint64_t out = (uint64_t(x0) + uint64_t(i) * dx) * kOutBits;
    dst[out / 8] |= uint8_t(value << (8 - kOutBits - out % 8));
  }
}

// Whole-byte pixels: one gray or index byte, blue-green-red, or blue-green-red-alpha, each the
// (high) byte of a PNG sample of kSample bytes; kPixel bytes per PNG pixel.
template <int kOut, int kSample, int kPixel>
inline void placeBytes(const uint8_t* row, uint32_t count, uint8_t* d, size_t step) {
  for (uint32_t i = 0; i < count; ++i, row += kPixel, d += step) {
    if (kOut == 1) {
      d[0] = row[0];
    } else {
      d[0] = row[2 * kSample];
      d[1] = row[kSample];
      d[2] = row[0];
      if (kOut == 4) d[3] = row[3 * kSample];
    }
  }
}

template <int kOut, int kSample, int kPixel>
void convertBytes(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx, const PngColors&) {
  uint8_t* d = dst + size_t(x0) * kOut;
  if (dx != 1) return placeBytes<kOut, kSample, kPixel>(row, count, d, size_t(dx) * kOut);
  if (kOut == kPixel && kOut == 1) return void(std::memcpy(d, row, count));
  placeBytes<kOut, kSample, kPixel>(row, count, d, kOut);
}

// Palette indices or gray values of up to 8 bits (an image with a tRNS chunk): each value's
// blue-green-red-alpha pixel from the table.
template <int kInBits>
void convertIndexed(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx,
                    const PngColors& colors) {
  constexpr uint32_t kMask = (1u << kInBits) - 1;
  uint8_t* d = dst + size_t(x0) * 4;
  for (uint32_t i = 0; i < count; ++i, d += size_t(dx) * 4) {
    const uint64_t in = uint64_t(i) * kInBits;
    std::memcpy(d, colors.table[(row[in / 8] >> (8 - kInBits - in % 8)) & kMask], 4);
  }
}

// Gray (kChannels 1) or truecolor (3) samples of kSample bytes with a tRNS key: the (high) bytes
// as blue, green and red; alpha 0 where every whole sample equals the key's, else 255.
template <int kSample, int kChannels>
void convertKeyed(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx,
                  const PngColors& colors) {
  uint8_t* d = dst + size_t(x0) * 4;
  for (uint32_t i = 0; i < count; ++i, row += kSample * kChannels, d += size_t(dx) * 4) {
    bool key = true;
    for (int c = 0; c < kChannels; ++c) {
      const uint8_t* s = row + c * kSample;
      key = key && (kSample == 2 ? uint32_t(s[0] << 8 | s[1]) : uint32_t(s[0])) == colors.key[c];
    }
    d[0] = row[(kChannels - 1) * kSample];
    d[1] = row[(kChannels / 2) * kSample];
    d[2] = row[0];
    d[3] = key ? 0 : 0xFF;
  }
}

constexpr PngLayout kLayouts[] = {
    // color type, depth, with tRNS, samples, bitmap bits, palette, conversion
    {0, 1, false, 1, 1, PaletteSource::Gray, convertPacked<1, 1>},
    {0, 2, false, 1, 4, PaletteSource::Gray, convertPacked<2, 4>},
    {0, 4, false, 1, 4, PaletteSource::Gray, convertPacked<4, 4>},
    {0, 8, false, 1, 8, PaletteSource::Gray, convertBytes<1, 1, 1>},
    {0, 16, false, 1, 8, PaletteSource::Gray, convertBytes<1, 2, 2>},
    {2, 8, false, 3, 24, PaletteSource::None, convertBytes<3, 1, 3>, 3},
    {2, 16, false, 3, 24, PaletteSource::None, convertBytes<3, 2, 6>},
    {3, 1, false, 1, 1, PaletteSource::Plte, convertPacked<1, 1>},
    {3, 2, false, 1, 4, PaletteSource::Plte, convertPacked<2, 4>},
    {3, 4, false, 1, 4, PaletteSource::Plte, convertPacked<4, 4>},
    {3, 8, false, 1, 8, PaletteSource::Plte, convertBytes<1, 1, 1>},
    {4, 8, false, 2, 8, PaletteSource::Gray, convertBytes<1, 1, 2>},  // alpha dropped: opaque gray
    {4, 16, false, 2, 8, PaletteSource::Gray, convertBytes<1, 2, 4>},
    {6, 8, false, 4, 32, PaletteSource::None, convertBytes<4, 1, 4>, 4},
    {6, 16, false, 4, 32, PaletteSource::None, convertBytes<4, 2, 8>},
    // A tRNS chunk: blue-green-red-alpha, transparent where the chunk says.
    {0, 1, true, 1, 32, PaletteSource::None, convertIndexed<1>},
    {0, 2, true, 1, 32, PaletteSource::None, convertIndexed<2>},
    {0, 4, true, 1, 32, PaletteSource::None, convertIndexed<4>},
    {0, 8, true, 1, 32, PaletteSource::None, convertIndexed<8>},
    {0, 16, true, 1, 32, PaletteSource::None, convertKeyed<2, 1>},
    {2, 8, true, 3, 32, PaletteSource::None, convertKeyed<1, 3>},
    {2, 16, true, 3, 32, PaletteSource::None, convertKeyed<2, 3>},
    {3, 1, true, 1, 32, PaletteSource::None, convertIndexed<1>},
    {3, 2, true, 1, 32, PaletteSource::None, convertIndexed<2>},
    {3, 4, true, 1, 32, PaletteSource::None, convertIndexed<4>},
    {3, 8, true, 1, 32, PaletteSource::None, convertIndexed<8>},
};

}  // namespace

const PngLayout* findLayout(uint8_t colorType, uint8_t bitDepth, bool keyed) {
  for (const PngLayout& layout : kLayouts)
    if (layout.colorType == colorType && layout.bitDepth == bitDepth && layout.keyed == keyed) return &layout;
  return nullptr;
}

}  // namespace ovra::images
