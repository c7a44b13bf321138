#pragma once
// A picture of one glyph set for a person to check: the 512 glyphs in a grid of 32 columns
// (OEM half above, ANSI half below), then lines of sample text drawn cell against cell so that
// box drawing shows whether it joins. Written as a grayscale PNG, every pixel enlarged.

#include <cstdint>
#include <vector>

#include "tools/fontgen/bitmap.h"

namespace ovra::fontgen {

// The PNG file of the preview, or nothing when it cannot be compressed.
std::vector<uint8_t> previewPng(const std::vector<Bitmap>& glyphs);

}  // namespace ovra::fontgen
