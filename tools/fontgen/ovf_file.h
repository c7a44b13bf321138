#pragma once
// The font file Ovra.ovf: the eight glyph blocks in table order and nothing else. A block holds
// 512 glyphs of `height` rows; each row is a 16-bit little-endian word, the bottom row first, bit 0
// the leftmost pixel.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/fontgen/bitmap.h"

namespace ovra::fontgen {

constexpr size_t kOvfSize = 98'304;

// Appends one block (512 glyphs of one size) to `file`.
void appendGlyphBlock(const std::vector<Bitmap>& glyphs, std::vector<uint8_t>& file);

}  // namespace ovra::fontgen
