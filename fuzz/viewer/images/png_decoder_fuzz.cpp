// The PNG decoder on arbitrary bytes, called as the picture view calls it: open, the view's pixel
// limit, decode, then both ways of making the bitmap. It must never read or write outside its
// buffers (the fake bitmaps are exactly as large as their rows), and every block it takes from
// the heap must be back after pngFree. Every set of inner loops this processor has decodes the
// input too and must give the portable set's answer and pixels.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/fake/fake_dib_factory.h"
#include "platform/fake/fake_heap.h"
#include "viewer/images/png/png_decoder.h"
#include "viewer/images/png/png_kernels.h"

namespace {

using namespace ovra;

constexpr uint64_t kPixelLimit = 6'500'000;  // the picture view's limit for its own decoders

struct Outcome {
  bool decoded = false;
  uint32_t error = 0, rowError = 0;
  std::vector<uint8_t> pixels;
};

Outcome decode(const uint8_t* data, size_t size, const images::PngKernels& kernels, bool makeBitmaps) {
  platform::FakeHeap heap;
  platform::FakeDibFactory dibs;
  images::PngState state;
  images::pngInit(state, heap);
  Outcome o;
  if (images::pngOpenBytes(state, data, size) && uint64_t(state.width) * state.height <= kPixelLimit) {
    o.decoded = images::pngDecodeWith(state, kernels);
    o.error = state.error;
    if (o.decoded) {
      o.rowError = state.rowError;
      o.pixels.assign(state.pixels, state.pixels + state.pixelsSize);
    }
    for (bool separateBits : {false, true}) {
      if (!o.decoded || !makeBitmaps) break;
      const platform::BitmapHandle bitmap =
          images::pngMakeBitmap(state, dibs, nullptr, images::kPngOwnFormat, separateBits);
      if (!bitmap && state.error == 0) std::abort();  // a failure must say why
      dibs.destroy(bitmap);
    }
  }
  images::pngFree(state);
  if (heap.liveBlocks() != 0) std::abort();
  return o;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<images::PngKernels> sets = images::pngKernelSets();
  const Outcome portable = decode(data, size, sets.front(), true);
  for (size_t i = 1; i < sets.size(); ++i) {
    const Outcome o = decode(data, size, sets[i], false);
    // Rows after a bad filter type are left as they were: only a clean decode's pixels compare.
    const bool comparePixels = o.decoded && o.rowError == 0;
    if (o.decoded != portable.decoded || o.error != portable.error || o.rowError != portable.rowError ||
        (comparePixels && o.pixels != portable.pixels))
      std::abort();
  }
  return 0;
}
