#pragma once
// The inner loops of the decode that have forms for newer instructions: undoing the row filters
// and turning 8-bit truecolor pixels into the bitmap's channel order. Each set is complete; the
// decoder takes the fastest of kernelFeatures() at its first use (the sanitizer tree keeps the
// portable set, OVRA_PORTABLE_PNG, so its runs cover that form), and the tests and the fuzz target
// run every set the processor has against the portable one.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/cpu_features.h"
#include "viewer/images/png/png_filters.h"

namespace ovra::images {

// `count` pixels of red, green, blue (and alpha) into blue, green, red (and alpha); writes
// exactly count * 3 (or 4) bytes.
using ChannelSwap = void (*)(const uint8_t* in, size_t count, uint8_t* out);

struct PngKernels {
  const char* name;
  RowUnfilter unfilter;
  PaethRowsUnfilter paethRows;  // null: rows one by one
  size_t paethGroup;            // the rows paethRows takes
  ChannelSwap bgrFromRgb;
  ChannelSwap bgraFromRgba;
};

// Every set this build can run on a processor with `cpu`, the portable one first and the fastest
// last.
std::vector<PngKernels> pngKernelSets(const CpuFeatures& cpu = cpuFeatures());

// The set the decoder uses, chosen at the first call.
const PngKernels& pngKernels();

#if defined(OVRA_X86)
void bgrFromRgbAvx2(const uint8_t* in, size_t count, uint8_t* out);
void bgraFromRgbaAvx2(const uint8_t* in, size_t count, uint8_t* out);
void bgraFromRgbaAvx512(const uint8_t* in, size_t count, uint8_t* out);
#endif

}  // namespace ovra::images
