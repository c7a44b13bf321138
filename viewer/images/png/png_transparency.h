#pragma once
// Transparency without an alpha channel, the tRNS chunk: one transparent gray value, one
// transparent red-green-blue color, or an alpha value for each palette entry (entries past the
// chunk's end are opaque). An image with a tRNS chunk becomes a blue-green-red-alpha bitmap whose
// pixels are transparent (alpha 0) where the full-precision samples equal the key, and whose
// palette pixels carry their entry's alpha.

#include <cstdint>

#include "viewer/images/png/png_decoder.h"

namespace ovra::images {

// What the conversion of an image with a tRNS chunk needs.
struct PngColors {
  uint8_t table[256][4];  // blue, green, red, alpha of each palette index or gray value (1 to 8 bits)
  uint16_t key[3];        // the transparent gray, or red, green, blue: whole samples of the image's depth
};

// Whether a tRNS chunk of `length` bytes met while walking the chunks counts. Like every faulty
// ancillary chunk, one the standard does not allow is ignored: a second one, one after the image
// data, one in an image with an alpha channel, one of the wrong length for the color type, or one
// for a palette image that comes before PLTE or has more entries than it.
bool acceptTransparency(const PngState& state, uint32_t length);

// The colors and key of an image whose tRNS chunk was accepted.
void makeColors(const PngState& state, PngColors& colors);

}  // namespace ovra::images
