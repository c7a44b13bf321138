// pngdump FILE OUT.pam: decodes FILE with the viewer's PNG decoder and writes the bitmap it makes as
// a PAM image (RGB_ALPHA, 8 bits per sample): palette and gray entries expanded to red, green and
// blue, alpha 255 where the bitmap has none. On failure nothing is written, the decoder's error
// code is printed and the exit code is 1.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fake/fake_heap.h"
#include "viewer/images/png/png_decoder.h"

namespace {

using ovra::platform::BitmapInfo;

// Pixel x of a bitmap row as red, green, blue, alpha.
void pixelRgba(const BitmapInfo& info, const uint8_t* row, uint32_t x, uint8_t* rgba) {
  const uint32_t bits = info.header.bitCount;
  if (bits >= 24) {
    const uint8_t* p = row + size_t(x) * (bits / 8);
    rgba[0] = p[2];
    rgba[1] = p[1];
    rgba[2] = p[0];
    rgba[3] = bits == 32 ? p[3] : 255;
    return;
  }
  const uint64_t bit = uint64_t(x) * bits;
  const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
  const ovra::platform::PaletteEntry e = info.palette[index];  // all 256 entries exist
  rgba[0] = e.red;
  rgba[1] = e.green;
  rgba[2] = e.blue;
  rgba[3] = 255;
}

bool writePam(const std::string& path, const BitmapInfo& info, const std::vector<uint8_t>& bits) {
  const uint32_t width = uint32_t(info.header.width), height = uint32_t(-info.header.height);
  const size_t stride = size_t(ovra::platform::bitmapStride(width, info.header.bitCount));
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x)
      pixelRgba(info, bits.data() + y * stride, x, &rgba[(size_t(y) * width + x) * 4]);
  std::ofstream out(path, std::ios::binary);
  out << "P7\nWIDTH " << width << "\nHEIGHT " << height
      << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  out.write(reinterpret_cast<const char*>(rgba.data()), std::streamsize(rgba.size()));
  return bool(out);
}

// 0, or the decoder's error code (4096 when the file cannot be read).
uint32_t decode(const char* path, BitmapInfo& info, std::vector<uint8_t>& bits) {
  using namespace ovra::images;
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in) return kPngFileError;
  ovra::platform::FakeHeap heap;
  PngState state;
  pngInit(state, heap);
  bool ok = pngOpenBytes(state, reinterpret_cast<const uint8_t*>(file.data()), file.size()) &&
            pngDecode(state) && pngBitmapInfo(state, kPngOwnFormat, info);
  if (ok) {
    bits.resize(info.header.sizeImage);
    ok = pngWriteBits(state, info, bits.data());
  }
  const uint32_t error = ok ? 0 : state.error;
  pngFree(state);
  return error;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: pngdump FILE OUT.pam\n");
    return 1;
  }
  BitmapInfo info;
  std::vector<uint8_t> bits;
  if (const uint32_t error = decode(argv[1], info, bits)) {
    std::printf("%u\n", unsigned(error));
    return 1;
  }
  if (!writePam(argv[2], info, bits)) {
    std::remove(argv[2]);
    std::fprintf(stderr, "pngdump: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
