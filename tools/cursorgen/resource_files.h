#pragma once
// The Windows cursor (.cur) and icon (.ico) file formats: a directory of images, each a
// device-independent bitmap with its height doubled, the colour (XOR) bitmap followed by the
// 1-bit transparency (AND) mask, rows bottom-up and padded to 32 bits.

#include <cstdint>
#include <vector>

#include "tools/cursorgen/canvas.h"

namespace ovra::cursorgen {

struct Rgb {
  uint8_t r, g, b;
};

// A black-and-white cursor (colour 1 black, 2 white, 0 transparent) with its hot spot: file type
// 2, the hot spot in the entry's planes and bit-count fields, as resource compilers expect.
std::vector<uint8_t> encodeCursor(const Canvas& picture, int hotSpotX, int hotSpotY);

// An icon with one 4-bit image per picture; colour i of a picture is palette entry i - 1 and
// colour 0 is transparent, so at most 15 colours are used.
std::vector<uint8_t> encodeIcon(const std::vector<Canvas>& pictures, const std::vector<Rgb>& palette);

}  // namespace ovra::cursorgen
