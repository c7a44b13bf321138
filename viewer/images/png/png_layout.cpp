#include "viewer/images/png/png_layout.h"

#include <cstring>

namespace ovra::images {
namespace {

// Sub-byte pixels, most significant bits first in PNG rows and bitmap rows alike. A row of the
// same depth is copied whole, with the unused low bits of its last byte cleared.
template <int kInBits, int kOutBits>
void convertPacked(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx) {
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
void convertBytes(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx) {
  uint8_t* d = dst + size_t(x0) * kOut;
  if (dx != 1) return placeBytes<kOut, kSample, kPixel>(row, count, d, size_t(dx) * kOut);
  if (kOut == kPixel && kOut == 1) return void(std::memcpy(d, row, count));
  placeBytes<kOut, kSample, kPixel>(row, count, d, kOut);
}

constexpr PngLayout kLayouts[] = {
    // color type, depth, samples, bitmap bits, palette, conversion
    {0, 1, 1, 1, PaletteSource::Gray, convertPacked<1, 1>},
    {0, 2, 1, 4, PaletteSource::Gray, convertPacked<2, 4>},
    {0, 4, 1, 4, PaletteSource::Gray, convertPacked<4, 4>},
    {0, 8, 1, 8, PaletteSource::Gray, convertBytes<1, 1, 1>},
    {0, 16, 1, 8, PaletteSource::Gray, convertBytes<1, 2, 2>},
    {2, 8, 3, 24, PaletteSource::None, convertBytes<3, 1, 3>},
    {2, 16, 3, 24, PaletteSource::None, convertBytes<3, 2, 6>},
    {3, 1, 1, 1, PaletteSource::Plte, convertPacked<1, 1>},
    {3, 2, 1, 4, PaletteSource::Plte, convertPacked<2, 4>},
    {3, 4, 1, 4, PaletteSource::Plte, convertPacked<4, 4>},
    {3, 8, 1, 8, PaletteSource::Plte, convertBytes<1, 1, 1>},
    {4, 8, 2, 8, PaletteSource::Gray, convertBytes<1, 1, 2>},  // alpha dropped
    {4, 16, 2, 8, PaletteSource::Gray, convertBytes<1, 2, 4>},
    {6, 8, 4, 32, PaletteSource::None, convertBytes<4, 1, 4>},
    {6, 16, 4, 32, PaletteSource::None, convertBytes<4, 2, 8>},
};

}  // namespace

const PngLayout* findLayout(uint8_t colorType, uint8_t bitDepth) {
  for (const PngLayout& layout : kLayouts)
    if (layout.colorType == colorType && layout.bitDepth == bitDepth) return &layout;
  return nullptr;
}

}  // namespace ovra::images
