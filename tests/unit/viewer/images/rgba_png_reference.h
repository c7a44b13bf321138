#pragma once
// The oracle for pictures kept as PNG: libpng's decode (png/libpng_reference.h) as blue, green,
// red, alpha (opaque where the image has no alpha), rows bottom-up as the picture block holds them.

#include <cstdint>
#include <string>
#include <vector>

namespace ovra::images::test {

struct RgbaPicture {
  uint32_t width = 0, height = 0;
  std::vector<uint32_t> pixels;  // bottom-up, 0xAARRGGBB
};

// False when libpng cannot read the file.
bool readPngBottomUp(const std::string& file, RgbaPicture& picture);

}  // namespace ovra::images::test
