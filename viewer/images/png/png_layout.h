#pragma once
// The image kinds PNG allows (color type and bit depth, with or without a tRNS chunk) and, for
// each, the layout of the Windows bitmap it becomes: bits per pixel, where its palette comes from,
// and the routine that turns one unfiltered PNG row into bitmap pixels.

#include <cstdint>

#include "viewer/images/png/png_transparency.h"

namespace ovra::images {

// Converts `count` pixels of an unfiltered PNG row into the bitmap row `dst`, pixel i going to
// column x0 + i * dx (dx > 1 for the passes of an interlaced image). Packed layouts (1 and 4 bits
// per pixel) are OR-ed into a row that must be zero beforehand. `colors` serves the images whose
// tRNS chunk makes them blue-green-red-alpha.
using RowConverter = void (*)(const uint8_t* row, uint32_t count, uint8_t* dst, uint32_t x0, uint32_t dx,
                              const PngColors& colors);

enum class PaletteSource : uint8_t { None, Gray, Plte };

struct PngLayout {
  uint8_t colorType;
  uint8_t bitDepth;
  bool keyed;        // for an image with a tRNS chunk
  uint8_t samples;   // per pixel
  uint8_t bitCount;  // of the bitmap
  PaletteSource palette;
  RowConverter convert;
  // 3 or 4 for 8-bit truecolor: a row of consecutive pixels is the bitmap's with red and blue
  // swapped (PngKernels' channel swaps do it faster than `convert`).
  uint8_t swappedPixel = 0;
};

// Null for a pair that PNG does not allow. `keyed`: the image has a tRNS chunk (gray, truecolor and
// palette images then become blue-green-red-alpha).
const PngLayout* findLayout(uint8_t colorType, uint8_t bitDepth, bool keyed);

inline bool isPacked(const PngLayout& layout) { return layout.bitCount < 8; }

}  // namespace ovra::images
