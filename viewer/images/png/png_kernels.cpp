/*
 * Lists the kernel sets a processor can run, slowest first, and keeps one for the whole process.
 */
#include "viewer/images/png/png_kernels.h"

namespace ovra::images {
namespace {

template <int kPixel>
void swapRedBlue(const uint8_t* in, size_t count, uint8_t* out) {
  for (size_t i = 0; i < count; ++i, in += kPixel, out += kPixel) {
    // `in` and `out` must not overlap: this write would destroy the red byte that out[2] still
    // needs.
    out[0] = in[2];
    out[1] = in[1];
    out[2] = in[0];
    if (kPixel == 4) out[3] = in[3];
  }
}

}  // namespace

std::vector<PngKernels> pngKernelSets(const CpuFeatures& cpu) {
  std::vector<PngKernels> sets = {
      {"portable", unfilterRowPortable, nullptr, 0, swapRedBlue<3>, swapRedBlue<4>}};
#if defined(OVRA_X86)
  if (cpu.sse2) sets.push_back({"sse2", unfilterRowSse2, nullptr, 0, swapRedBlue<3>, swapRedBlue<4>});
  // SSE2 is also required because single rows still go through unfilterRowSse2; the 4 must equal
  // kRows in paethRowsAvx2.
  if (cpu.sse2 && cpu.avx2)
    sets.push_back({"avx2", unfilterRowSse2, paethRowsAvx2, 4, bgrFromRgbAvx2, bgraFromRgbaAvx2});
  if (cpu.sse2 && cpu.avx2 && cpu.avx512bw && cpu.zmm)
    sets.push_back({"avx512bw", unfilterRowSse2, paethRowsAvx512, 8, bgrFromRgbAvx2, bgraFromRgbaAvx512});
#else
  (void)cpu;
#endif
  return sets;
}

const PngKernels& pngKernels() {
#if defined(OVRA_PORTABLE_PNG)
  static const PngKernels kernels = pngKernelSets().front();
#else
  // Copied, since the vector dies with this statement; back() relies on the push order above.
  static const PngKernels kernels = pngKernelSets(kernelFeatures()).back();
#endif
  return kernels;
}

}  // namespace ovra::images
