#pragma once
// A picture of one glyph set for a person to check: the 512 glyphs in a grid of 32 columns
// (OEM half above, ANSI half below), then lines of sample text drawn cell against cell so that
// box drawing shows whether it joins. Written as a grayscale PNG, every pixel enlarged.

#include <string>
#include <vector>

#include "tools/fontgen/bitmap.h"

namespace ovra::fontgen {

bool writePreviewPng(const std::vector<Bitmap>& glyphs, const std::string& path);

}  // namespace ovra::fontgen
