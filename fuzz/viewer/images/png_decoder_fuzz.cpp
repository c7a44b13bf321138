// The PNG decoder on arbitrary bytes, called as the picture view calls it: open, the view's pixel
// limit, decode, then both ways of making the bitmap. It must never read or write outside its
// buffers (the fake bitmaps are exactly as large as their rows), and every block it takes from
// the heap must be back after pngFree.

#include <cstdint>
#include <cstdlib>

#include "platform/fake/fake_dib_factory.h"
#include "platform/fake/fake_heap.h"
#include "viewer/images/png/png_decoder.h"

namespace {

constexpr uint64_t kPixelLimit = 6'500'000;  // the picture view's limit for its own decoders

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ovra;
  platform::FakeHeap heap;
  platform::FakeDibFactory dibs;
  images::PngState state;
  images::pngInit(state, heap);
  if (images::pngOpenBytes(state, data, size) && uint64_t(state.width) * state.height <= kPixelLimit &&
      images::pngDecode(state)) {
    for (bool separateBits : {false, true}) {
      const platform::BitmapHandle bitmap =
          images::pngMakeBitmap(state, dibs, nullptr, images::kPngOwnFormat, separateBits);
      if (!bitmap && state.error == 0) std::abort();  // a failure must say why
      dibs.destroy(bitmap);
    }
  }
  images::pngFree(state);
  if (heap.liveBlocks() != 0) std::abort();
  return 0;
}
