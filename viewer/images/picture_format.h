#pragma once
// Which picture a file holds, decided from its first bytes (never from its name, but for the one
// signature TGA and cursor files share), and which decoder takes it.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace ovra::images {

enum class PictureDecoder : uint8_t {
  System,     // the system picture loader, under the watchdog
  Png,        // the viewer's own PNG decoder
  Tga,        // the viewer's own TGA decoder
  DirectBmp,  // a 32-bit BMP whose pixels are copied as they are
};

struct PictureFormat {
  char label[5];  // shown in the graphic format field: three letters and a space
  PictureDecoder decoder;
};

// `bytes` holds the first `size` bytes of the file; `extension` is the name's three-letter
// extension in upper case (empty when unknown).
PictureFormat decidePictureFormat(const uint8_t* bytes, size_t size, std::string_view extension);

}  // namespace ovra::images
