// The inflate alone, where mutations of whole PNG files rarely reach: the first two bytes choose
// the output size (up to 64 KiB), the rest is the zlib stream. Output is written into a block of
// exactly that size, so any write past it or copy from before it is caught. Every inner loop the
// processor runs inflates the same input and must give the same answer and bytes as the portable
// one.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "viewer/images/png/inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t outSize = 1 + (size_t(data[0]) | size_t(data[1]) << 8);
  static const std::vector<ovra::images::inflate_fast::Variant> variants = ovra::images::inflate_fast::variants();
  std::vector<uint8_t> first;
  bool firstOk = false;
  for (const auto& variant : variants) {
    std::vector<uint8_t> out(outSize);
    const bool ok = ovra::images::inflateZlib(data + 2, size - 2, out.data(), out.size(), variant.run);
    if (&variant == &variants.front()) {
      first = std::move(out);
      firstOk = ok;
    } else if (ok != firstOk || (ok && out != first)) {
      std::abort();
    }
  }
  return 0;
}
