// The picture code that reads a file's bytes itself, on arbitrary bytes: the format decision, the
// TGA reader (from separate memory, and from the tail of a picture block as for files larger than
// the file window), the direct BMP check, and the zoom halvings of what was decoded. Nothing may
// read or write outside its memory.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fake/fake_heap.h"
#include "viewer/images/direct_bmp.h"
#include "viewer/images/picture_block.h"
#include "viewer/images/picture_format.h"
#include "viewer/images/picture_view.h"
#include "viewer/images/tga_decoder.h"

namespace {

constexpr uint64_t kFuzzPixels = 1 << 20;  // keeps each run quick; the limits are tested elsewhere

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ovra::images;
  const PictureFormat format = decidePictureFormat(data, size, size % 2 ? "TGA" : "CUR");
  if (format.label[3] != ' ') std::abort();

  DirectBmp bmp;
  if (readDirectBmp(data, size, size, bmp) && uint64_t(bmp.width) * bmp.height * 4 > size) std::abort();

  TgaHeader header;
  if (!readTgaHeader(data, size, header) || uint64_t(header.width) * header.height > kFuzzPixels) return 0;
  ovra::platform::FakeHeap heap;
  PictureBlock block;
  if (!allocatePictureBlock(block, heap, header.width, header.height)) std::abort();
  // A copy of exactly `size` bytes, so any read past the input is caught.
  std::vector<uint8_t> file(data, data + size);
  if (decodeTga(file.data(), size, header, block.pixels(), false)) {
    PictureView view;
    showZoomLevel(block, view, kDeepestZoomLevel);
    while (zoomIn(block, view)) {
    }
  }
  if (size <= block.pixelBytes() + 512) {
    uint8_t* tail = block.bytes + block.size - size;
    std::memcpy(tail, data, size);
    decodeTga(tail, size, header, block.pixels(), true);
  }
  return 0;
}
