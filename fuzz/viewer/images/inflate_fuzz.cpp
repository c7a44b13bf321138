// The inflate alone, where mutations of whole PNG files rarely reach: the first two bytes choose
// the output size (up to 64 KiB), the rest is the zlib stream. Output is written into a block of
// exactly that size, so any write past it or copy from before it is caught.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "viewer/images/png/inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t outSize = 1 + (size_t(data[0]) | size_t(data[1]) << 8);
  std::vector<uint8_t> out(outSize);
  ovra::images::inflateZlib(data + 2, size - 2, out.data(), out.size());
  return 0;
}
