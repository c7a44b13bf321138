#include "viewer/images/png/png_transparency.h"

#include <cstring>

#include "common/byte_reader.h"

namespace ovra::images {
namespace {

enum ColorType : uint8_t { kGray = 0, kTruecolor = 2, kPalette = 3 };

constexpr uint8_t kOpaque = 0xFF;

// Gray values of fewer than 8 bits spread over 0..255 as the gray palette has them.
uint8_t grayLevel(uint32_t value, uint32_t maxValue) { return uint8_t(value * 255 / maxValue); }

}  // namespace

bool acceptTransparency(const PngState& state, uint32_t length) {
  if (state.transparency || state.firstData) return false;
  switch (state.colorType) {
    case kGray:
      return length == 2;
    case kTruecolor:
      return length == 6;
    case kPalette:  // paletteCount is 0 until PLTE
      return length >= 1 && length <= state.paletteCount;
    default:  // alpha channel types, and color types PNG does not have
      return false;
  }
}

void makeColors(const PngState& state, PngColors& colors) {
  std::memset(&colors, 0, sizeof colors);
  ByteReader in(state.transparency, state.transparencyLength, ByteOrder::Big);
  if (state.colorType == kPalette) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint8_t* c = colors.table[i];
      if (i < state.paletteCount) {  // an index past the palette shows black
        const uint8_t* rgb = state.palette + 3 * i;
        c[0] = rgb[2];
        c[1] = rgb[1];
        c[2] = rgb[0];
      }
      c[3] = i < state.transparencyLength ? state.transparency[i] : kOpaque;
    }
    return;
  }
  // A key has the image's depth: for fewer than 16 bits only its low bits count.
  const uint32_t maxValue = state.bitDepth < 16 ? (1u << state.bitDepth) - 1 : 0xFFFFu;
  for (uint16_t& sample : colors.key) sample = uint16_t(in.u16() & maxValue);
  if (state.colorType != kGray || state.bitDepth > 8) return;
  for (uint32_t v = 0; v <= maxValue; ++v) {
    uint8_t* c = colors.table[v];
    c[0] = c[1] = c[2] = grayLevel(v, maxValue);
    c[3] = v == colors.key[0] ? 0 : kOpaque;
  }
}

}  // namespace ovra::images
