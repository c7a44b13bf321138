#pragma once
// The viewer's own TGA reader: color-mapped (types 1 and 9), true-color (2 and 10, 15/16/24/32
// bits) and grayscale (3) images, run-length packets included, either origin at the left. The
// result is bottom-up 32-bit pixels (blue, green, red, alpha). Every read stays inside the bytes
// given.

#include <cstddef>
#include <cstdint>

namespace ovra::images {

struct TgaHeader {
  uint8_t colorMapType = 0;
  uint8_t imageType = 0;
  uint8_t pixelDepth = 0;
  uint8_t descriptor = 0;
  uint16_t mapFirst = 0;   // where the map starts, in bytes after the header
  uint16_t mapLength = 0;  // entries
  uint16_t width = 0;
  uint16_t height = 0;
  size_t mapOffset = 0;   // first color-map byte
  size_t dataOffset = 0;  // first pixel byte
};

// The header of a file of `size` bytes; false for a file this reader does not take (an image ID,
// a right-to-left origin, an alpha field other than 0, 1 or 8 bits, an unknown type or depth, more
// than the own decoders' pixel limit).
bool readTgaHeader(const uint8_t* file, size_t size, TgaHeader& header);

// Decodes into `pixels` (width x height). With `fileAfterPixels` the file lies behind the pixels
// in the same block, and a packet that would write over bytes not read yet fails the decode (a
// file made to do that is broken: real run-length data never comes close). False for data that
// end early, a packet that runs past the image, or a color index beyond the map.
bool decodeTga(const uint8_t* file, size_t size, const TgaHeader& header, uint32_t* pixels,
               bool fileAfterPixels);

}  // namespace ovra::images
